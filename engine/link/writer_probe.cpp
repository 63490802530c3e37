#include "link/writer_probe.h"

#include "link/writer_link.h"

namespace zephlin {

std::vector<WriterProbe> probeWriters(HidBackend& backend) {
    std::vector<WriterProbe> probes;
    for (const uint16_t productId : {kWriterProductId, kBootLoaderProductId}) {
        for (const HidInterfaceInfo& interface : backend.enumerate(kWriterVendorId, productId)) {
            if (interface.vendorId != kWriterVendorId || interface.productId != productId) {
                continue;
            }
            HidOpenFailure failure;
            const bool opened = backend.open(interface, failure) != nullptr;
            probes.push_back({interface, opened ? std::nullopt : std::optional(failure)});
        }
    }
    return probes;
}

} // namespace zephlin
