// What the Read Info dialog shows of a read record: the serial area name,
// the twelve serial characters with their padding, the option cells by the
// panel's value-to-text rule and unused cells left empty.
#include "production/core/read_info_sheet.h"

#include "tests/support/unused_part.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zephlin {
namespace {

namespace id = read_info_ids;

struct Sheet : ::testing::Test {
    ZephlinBodyInfo part = testing::unusedPart(0x8000, 0x1800);
    ZephlinContext info{};
    Sheet() {
        part.chipType = 21;
        std::memset(info.serialString, 0xFF, sizeof info.serialString);
    }
    ReadInfoSheet describe(Language language = Language::English) const {
        return describeReadInfo(info, PartCatalogue(&part, 1), language);
    }
};

TEST_F(Sheet, SerialSchemeInTheSecondAreaOfChipType21) {
    info.offlineFlags = 0x41;
    info.serialAddress = 0x17F0;
    const ReadInfoSheet sheet = describe();
    EXPECT_EQ(sheet.text(id::kSerialEnabledLabel), L"Enable Serial Number in IAP/ISP");
    EXPECT_EQ(sheet.checked(id::kSerialEnabledBox), true);
    EXPECT_EQ(sheet.checked(id::kAutoIncrementBox), false);
    EXPECT_EQ(sheet.text(id::kSerialAddress), L"0x000017F0");
    EXPECT_EQ(sheet.text(id::kSerialAddressLabel), L"Address : ");
    part.chipType = 27;
    EXPECT_EQ(describe(Language::Chinese).text(id::kSerialEnabledLabel),
              L"启用序列号 in 数据存储区");
    info.offlineFlags = 0x01;
    EXPECT_EQ(describe().text(id::kSerialEnabledLabel), L"Enable Serial Number in Flash");
}

TEST_F(Sheet, SerialStringShowsTwelveCharactersWithItsPadding) {
    std::memcpy(info.serialString, "ABC", 3);
    const std::wstring expected = L"ABC" + std::wstring(9, static_cast<wchar_t>(0xFFFF));
    EXPECT_EQ(describe().text(id::kSerialString), expected);
}

TEST_F(Sheet, CodeAndCounterFields) {
    info.codeStart = 0x100;
    info.codeSize = 4096;
    info.codeChecksum = 0xBEEF;
    info.maxCounter = 65535;
    info.currentCounter = 12;
    info.currentNumber = 0x2A;
    part.partName = L"ZX32M0";
    const ReadInfoSheet sheet = describe();
    EXPECT_EQ(sheet.text(id::kPartName), L"ZX32M0");
    EXPECT_EQ(sheet.text(id::kCodeStart), L"0x00000100");
    EXPECT_EQ(sheet.text(id::kCodeSize), L"4096");
    EXPECT_EQ(sheet.text(id::kCodeChecksum), L"BEEF");
    EXPECT_EQ(sheet.text(id::kMaxCounter), L"65535");
    EXPECT_EQ(sheet.text(id::kCurrentCounter), L"12");
    EXPECT_EQ(sheet.text(id::kCurrentNumber), L"0x0000002A");
    EXPECT_EQ(sheet.text(id::kTrimGroup), L"Trim Frequency");
}

TEST_F(Sheet, OptionCellsByTheValueToTextRule) {
    part.selectCells[0] = {L"BOR", {L"2.0V,2.7V,3.8V"}, 0};
    part.selectCells[1] = {L"ISP-memory", {L"ISP-IAP-SET02"}, 0};
    part.selectCells[6].name = L"CONFIG";
    part.selectCells[6].choices.mask = 0xFFF;
    part.checkCells[3].name = L"WDT";
    info.selectSettings[0] = 1;
    info.selectSettings[1] = 3;
    info.selectSettings[6] = 0x0A5;
    info.checkSettings[3] = 1;
    const ReadInfoSheet sheet = describe();
    EXPECT_EQ(sheet.text(id::kSelectLabel0), L"BOR : ");
    EXPECT_EQ(sheet.text(id::kSelectValue0), L"2.7V");
    EXPECT_EQ(sheet.text(id::kSelectValue0 + 1), L"1.5 k");
    EXPECT_EQ(sheet.text(id::kNumericLabel0), L"CONFIG : ");
    EXPECT_EQ(sheet.text(id::kNumericValue0), L"A5");
    EXPECT_EQ(sheet.text(id::kCheckLabel0 + 3), L"WDT");
    EXPECT_EQ(sheet.checked(id::kCheckBox0 + 3), true);
    info.selectSettings[0] = 7; // beyond the list: shown, not failed
    EXPECT_EQ(describe().text(id::kSelectValue0), L"7");
}

TEST_F(Sheet, UnusedCellsAndAnUnknownPartLeaveTheOptionsEmpty) {
    for (const ReadInfoSheet& sheet : {describe(), [this] {
                                           info.chipIndex = 5; // a part the catalogue does not hold
                                           return describe();
                                       }()}) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(sheet.text(id::kSelectLabel0 + i), L"");
            EXPECT_EQ(sheet.text(id::kSelectValue0 + i), L"");
        }
        EXPECT_EQ(sheet.text(id::kNumericValue0 + 1), L"");
        EXPECT_EQ(sheet.text(id::kCheckLabel0 + 13), L"");
        EXPECT_FALSE(sheet.checked(id::kCheckBox0).has_value());
    }
    EXPECT_EQ(describe().text(id::kPartName), L"");
}

} // namespace
} // namespace zephlin
