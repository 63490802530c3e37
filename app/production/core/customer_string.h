// The customer string of a project: 16 bytes, each a printable ASCII
// character without the space (0x21 to 0x7E); unused bytes stay 0xFF.
#pragma once

#include "Zephlin_DLL.h"

#include <string>
#include <string_view>

namespace zephlin {

// Whether the text can be a customer string: at most 16 characters, all
// printable without the space.
bool validCustomerString(std::string_view text);

// Stores a valid text in the record: its bytes, then 0xFF.
void storeCustomerString(ZephlinContext& record, std::string_view text);

// The record's customer string as text: its bytes up to the first 0xFF, one
// character per byte.
std::wstring customerStringText(const ZephlinContext& record);

// What an edit of the customer string keeps of a typed or pasted text: the
// characters 0x21 to 0x7E, the first 16 of them; everything else is dropped.
std::string acceptedCustomerText(std::wstring_view typed);

} // namespace zephlin
