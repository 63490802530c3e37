// The serial field a chip carries: the 12-byte serial string (unused bytes
// 0xFF) followed by the chip's 32-bit number, least significant byte first,
// 16 bytes from the serial address of the main or the second area. Off-Line
// Mode hands the scheme to the writer, which writes the field itself; a
// program run from the computer writes it into the image before programming.
#pragma once

#include "buffer/core/code_buffer.h"

#include "Zephlin_DLL.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zephlin {

inline constexpr uint32_t kSerialFieldBytes = 16;

struct SerialScheme {
    std::array<uint8_t, ZEPHLIN_SERIAL_STRING_BYTES> text{};
    uint32_t address = 0;
    uint32_t firstNumber = 0;
    bool increment = false;
    bool secondArea = false;

    // The text as typed: the bytes before the first 0xFF padding byte.
    std::string textString() const;
};

// The scheme with the text stored (at most 12 characters; the rest 0xFF) and
// the field at the end of the chosen area; the caller sets the rest.
SerialScheme serialSchemeOf(std::string_view text, bool secondArea, uint32_t areaSize);

// The highest serial address of an area: the field's 16 bytes end with it.
uint32_t lastSerialAddress(uint32_t areaSize);

// The Off-Line Mode fields of the record: the serial string, address, first
// number and the off-line flags of the scheme.
void storeSerialScheme(ZephlinContext& record, const SerialScheme& scheme);

// Writes the field with the given number into its area's buffer, which grows
// up to the field's end where it is shorter (0xFF in between, as a gap of a
// code file is). False, and nothing changes, when the field does not fit the
// area.
bool writeSerialField(CodeBuffer& buffer, const SerialScheme& scheme, uint32_t number);

} // namespace zephlin
