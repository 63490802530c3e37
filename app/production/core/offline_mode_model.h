// The Off-Line Mode dialog's logic without widgets: every input writes
// straight into the workspace's record (Cancel keeps what was entered), the
// settings need a buffer with bytes, the serial controls "Enable Serial
// Number", the counter stops at 65535 and the serial field at the end of its
// area.
#pragma once

#include "common/text_pair.h"

#include "Zephlin_DLL.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zephlin {

class OffLineModeModel {
public:
    static constexpr int kSerialStringLength = ZEPHLIN_SERIAL_STRING_BYTES;
    static constexpr int kHexFieldLength = 8;
    static constexpr uint32_t kMaxCounterLimit = 0xFFFF;

    // bufferHasBytes: either buffer page has a non-zero length.
    OffLineModeModel(ZephlinContext& record, const ZephlinBodyInfo& part, bool bufferHasBytes);

    // OK, the counter and "Enable Serial Number": only with bytes to load.
    bool settingsEnabled() const { return bufferHasBytes_; }
    // The rest of the serial scheme, the end address included: only when it
    // is enabled as well.
    bool serialControlsEnabled() const { return bufferHasBytes_ && serialEnabled(); }
    // The second-area radio shows for parts with a second area, captioned by
    // the chip type.
    bool secondAreaShown() const { return part_.secondAreaSize != 0; }
    TextPair secondAreaCaption() const;

    bool serialEnabled() const;
    bool autoIncrement() const;
    bool secondAreaChosen() const;
    const std::wstring& maxCounterText() const { return maxCounter_; }
    const std::wstring& serialStringText() const { return serialString_; }
    const std::wstring& serialNumberText() const { return serialNumber_; }
    const std::wstring& serialAddressText() const { return serialAddress_; }
    std::wstring endAddressText() const;

    void setSerialEnabled(bool ticked);
    void setAutoIncrement(bool ticked);
    // A radio chosen: the area bits, and the serial field at the end of it.
    void chooseArea(bool second);

    // The edits' texts as typed. The two that clamp return true when they
    // did, which the dialog answers with the error beep.
    bool setMaxCounterText(std::wstring_view text);
    void setSerialStringText(std::wstring_view text);
    void setSerialNumberText(std::wstring_view text);
    bool setSerialAddressText(std::wstring_view text);

    // The serial string's characters: printable ASCII, each stored as one
    // byte; anything else is refused where it is typed or pasted.
    static bool acceptsSerialCharacter(wchar_t c) { return c >= 0x20 && c <= 0x7E; }
    static bool acceptsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

private:
    uint32_t selectedAreaSize() const;
    uint32_t serialAddressLimit() const;
    void setFlag(uint8_t flag, bool on);

    ZephlinContext& record_;
    const ZephlinBodyInfo& part_;
    bool bufferHasBytes_;
    std::wstring maxCounter_;
    std::wstring serialString_;
    std::wstring serialNumber_;
    std::wstring serialAddress_;
};

} // namespace zephlin
