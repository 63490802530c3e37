#include "production/core/serial_field.h"

#include "support/byte_order.h"

#include <algorithm>

namespace zephlin {

std::string SerialScheme::textString() const {
    const auto end = std::ranges::find(text, uint8_t{0xFF});
    return {text.begin(), end};
}

uint32_t lastSerialAddress(uint32_t areaSize) {
    return areaSize >= kSerialFieldBytes ? areaSize - kSerialFieldBytes : 0;
}

SerialScheme serialSchemeOf(std::string_view text, bool secondArea, uint32_t areaSize) {
    SerialScheme scheme;
    scheme.text.fill(0xFF);
    const std::size_t length = std::min(text.size(), scheme.text.size());
    std::copy_n(text.begin(), length, scheme.text.begin());
    scheme.secondArea = secondArea;
    scheme.address = lastSerialAddress(areaSize);
    return scheme;
}

void storeSerialScheme(ZephlinContext& record, const SerialScheme& scheme) {
    std::ranges::copy(scheme.text, record.serialString);
    record.serialAddress = scheme.address;
    record.serialNumber = scheme.firstNumber;
    record.offlineFlags = static_cast<uint8_t>(
        ZEPHLIN_OFFLINE_SERIAL_ENABLED | (scheme.increment ? ZEPHLIN_OFFLINE_AUTO_INCREMENT : 0) |
        (scheme.secondArea ? ZEPHLIN_OFFLINE_AREA_SECOND : 0));
}

bool writeSerialField(CodeBuffer& buffer, const SerialScheme& scheme, uint32_t number) {
    const int page = scheme.secondArea ? kSecondPage : kMainPage;
    const uint64_t end = uint64_t{scheme.address} + kSerialFieldBytes;
    if (end > buffer.capacity(page)) {
        return false;
    }
    std::vector<uint8_t> bytes = buffer.readArea(page);
    if (bytes.size() < end) {
        bytes.resize(static_cast<std::size_t>(end), 0xFF);
    }
    std::ranges::copy(scheme.text, bytes.begin() + static_cast<std::ptrdiff_t>(scheme.address));
    storeLe32(bytes, scheme.address + scheme.text.size(), number);
    return buffer.setArea(page, bytes);
}

} // namespace zephlin
