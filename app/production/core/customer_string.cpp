#include "production/core/customer_string.h"

#include <algorithm>

namespace zephlin {

namespace {

bool printableWithoutSpace(wchar_t c) {
    return c >= 0x21 && c <= 0x7E;
}

} // namespace

bool validCustomerString(std::string_view text) {
    return text.size() <= ZEPHLIN_CUSTOMER_STRING_BYTES && std::ranges::all_of(text, [](char c) {
               return printableWithoutSpace(static_cast<unsigned char>(c));
           });
}

void storeCustomerString(ZephlinContext& record, std::string_view text) {
    std::fill_n(record.customerString, ZEPHLIN_CUSTOMER_STRING_BYTES, 0xFF);
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), ZEPHLIN_CUSTOMER_STRING_BYTES),
                record.customerString);
}

std::wstring customerStringText(const ZephlinContext& record) {
    std::wstring text;
    for (const uint8_t byte : record.customerString) {
        if (byte == 0xFF) {
            break;
        }
        text += static_cast<wchar_t>(byte);
    }
    return text;
}

std::string acceptedCustomerText(std::wstring_view typed) {
    std::string kept;
    for (const wchar_t c : typed) {
        if (kept.size() == ZEPHLIN_CUSTOMER_STRING_BYTES) {
            break;
        }
        if (printableWithoutSpace(c)) {
            kept += static_cast<char>(c);
        }
    }
    return kept;
}

} // namespace zephlin
