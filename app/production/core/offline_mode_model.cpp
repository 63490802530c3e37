#include "production/core/offline_mode_model.h"

#include "common/hex_text.h"
#include "common/wide_format.h"
#include "production/core/serial_field.h"
#include "shell/core/ui_texts.h"

#include <algorithm>

namespace zephlin {
namespace {

constexpr uint8_t kPadding = 0xFF;

std::wstring hex8(uint32_t value) {
    return upperHex(value, OffLineModeModel::kHexFieldLength);
}

// The leading decimal digits of a text; past the limit the value stays just
// above it, so that a long row of digits cannot wrap round to a small one.
uint32_t decimalPrefix(std::wstring_view text, uint32_t limit) {
    uint32_t value = 0;
    for (const wchar_t c : text) {
        if (!OffLineModeModel::acceptsDigit(c)) {
            break;
        }
        value = std::min(value * 10 + static_cast<uint32_t>(c - L'0'), limit + 1);
    }
    return value;
}

} // namespace

OffLineModeModel::OffLineModeModel(ZephlinContext& record, const ZephlinBodyInfo& part,
                                   bool bufferHasBytes)
    : record_(record), part_(part), bufferHasBytes_(bufferHasBytes),
      maxCounter_(decimal(record.maxCounter)), serialNumber_(hex8(record.serialNumber)),
      serialAddress_(hex8(record.serialAddress)) {
    for (const uint8_t byte : record.serialString) {
        if (byte == kPadding) {
            break;
        }
        serialString_ += static_cast<wchar_t>(byte);
    }
}

TextPair OffLineModeModel::secondAreaCaption() const {
    return secondTabText(part_.chipType);
}

bool OffLineModeModel::serialEnabled() const {
    return (record_.offlineFlags & ZEPHLIN_OFFLINE_SERIAL_ENABLED) != 0;
}

bool OffLineModeModel::autoIncrement() const {
    return (record_.offlineFlags & ZEPHLIN_OFFLINE_AUTO_INCREMENT) != 0;
}

bool OffLineModeModel::secondAreaChosen() const {
    return (record_.offlineFlags & ZEPHLIN_OFFLINE_AREA_MASK) == ZEPHLIN_OFFLINE_AREA_SECOND;
}

std::wstring OffLineModeModel::endAddressText() const {
    return hex8(record_.serialAddress + (kSerialFieldBytes - 1));
}

void OffLineModeModel::setSerialEnabled(bool ticked) {
    setFlag(ZEPHLIN_OFFLINE_SERIAL_ENABLED, ticked);
}

void OffLineModeModel::setAutoIncrement(bool ticked) {
    setFlag(ZEPHLIN_OFFLINE_AUTO_INCREMENT, ticked);
}

void OffLineModeModel::chooseArea(bool second) {
    record_.offlineFlags =
        static_cast<uint8_t>((record_.offlineFlags & ~ZEPHLIN_OFFLINE_AREA_MASK) |
                             (second ? ZEPHLIN_OFFLINE_AREA_SECOND : 0));
    record_.serialAddress = serialAddressLimit();
    serialAddress_ = hex8(record_.serialAddress);
}

bool OffLineModeModel::setMaxCounterText(std::wstring_view text) {
    const uint32_t value = decimalPrefix(text, kMaxCounterLimit);
    const bool clamped = value > kMaxCounterLimit;
    record_.maxCounter = static_cast<uint16_t>(std::min(value, kMaxCounterLimit));
    maxCounter_ = clamped ? decimal(kMaxCounterLimit) : std::wstring(text);
    return clamped;
}

void OffLineModeModel::setSerialStringText(std::wstring_view text) {
    serialString_.clear();
    for (const wchar_t c : text) {
        if (acceptsSerialCharacter(c) && serialString_.size() < kSerialStringLength) {
            serialString_ += c;
        }
    }
    std::fill(std::begin(record_.serialString), std::end(record_.serialString), kPadding);
    std::copy(serialString_.begin(), serialString_.end(), std::begin(record_.serialString));
}

void OffLineModeModel::setSerialNumberText(std::wstring_view text) {
    serialNumber_ = toUpperAscii(text.substr(0, kHexFieldLength));
    record_.serialNumber = parseHexPrefix(serialNumber_);
}

bool OffLineModeModel::setSerialAddressText(std::wstring_view text) {
    serialAddress_ = toUpperAscii(text.substr(0, kHexFieldLength));
    const uint32_t limit = serialAddressLimit();
    const uint32_t value = parseHexPrefix(serialAddress_);
    const bool clamped = value > limit;
    if (clamped) {
        serialAddress_ = hex8(limit);
    }
    record_.serialAddress = std::min(value, limit);
    return clamped;
}

uint32_t OffLineModeModel::selectedAreaSize() const {
    return secondAreaChosen() ? part_.secondAreaSize : part_.mainAreaSize;
}

uint32_t OffLineModeModel::serialAddressLimit() const {
    return lastSerialAddress(selectedAreaSize());
}

void OffLineModeModel::setFlag(uint8_t flag, bool on) {
    record_.offlineFlags =
        static_cast<uint8_t>(on ? record_.offlineFlags | flag : record_.offlineFlags & ~flag);
}

} // namespace zephlin
