#include "link/hid_device.h"

namespace zephlin {

bool isChosen(const HidInterfaceInfo& interface, const std::string& choice) {
    return choice.empty() || interface.path == choice ||
           (!interface.serialNumber.empty() && interface.serialNumber == choice);
}

HidOpening openFirstMatching(HidBackend& backend, uint16_t vendorId, uint16_t productId,
                             const std::string& choice) {
    HidOpening opening;
    for (const HidInterfaceInfo& interface : backend.enumerate(vendorId, productId)) {
        if (interface.vendorId != vendorId || interface.productId != productId ||
            !isChosen(interface, choice)) {
            continue;
        }
        HidOpenFailure failure;
        opening.device = backend.open(interface, failure);
        if (opening.device) {
            opening.refusal.reset();
            return opening;
        }
        if (!opening.refusal) {
            opening.refusal = HidRefusal{interface, std::move(failure)};
        }
    }
    return opening;
}

} // namespace zephlin
