#include "production/core/customer_string.h"

#include <gtest/gtest.h>

namespace zephlin {
namespace {

TEST(CustomerStringTest, AnEditKeepsPrintableCharactersWithoutSpacesUpToSixteen) {
    EXPECT_EQ(acceptedCustomerText(L"A B"), "AB");
    EXPECT_EQ(acceptedCustomerText(L"ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(acceptedCustomerText(L"\tA\u00E9\u4E2D~\x7F!"), "A~!");
    // Dropped characters do not count towards the sixteen.
    EXPECT_EQ(acceptedCustomerText(L"  0123456789abcdefXYZ"), "0123456789abcdef");
}

TEST(CustomerStringTest, TheRecordHoldsTheTextThenFFAndShowsItBack) {
    ZephlinContext record{};
    storeCustomerString(record, "LOT-7");
    EXPECT_EQ(record.customerString[4], '7');
    EXPECT_EQ(record.customerString[5], 0xFF);
    EXPECT_EQ(record.customerString[15], 0xFF);
    EXPECT_EQ(customerStringText(record), L"LOT-7");

    storeCustomerString(record, "0123456789ABCDEF");
    EXPECT_EQ(customerStringText(record), L"0123456789ABCDEF");
    storeCustomerString(record, "");
    EXPECT_EQ(customerStringText(record), L"");
}

} // namespace
} // namespace zephlin
