// The Off-Line Mode dialog's rules: what each input leaves in the record,
// the clamps, and which controls a state enables.
#include "production/core/offline_mode_model.h"

#include "shell/core/part_catalogue.h"

#include <gtest/gtest.h>

namespace zephlin {
namespace {

ZephlinBodyInfo partOf(uint32_t mainSize, uint32_t secondSize, uint32_t chipType) {
    ZephlinBodyInfo part{};
    part.mainAreaSize = mainSize;
    part.secondAreaSize = secondSize;
    part.chipType = chipType;
    return part;
}

struct OffLineModeModelTest : ::testing::Test {
    ZephlinBodyInfo part = partOf(0x8000, 0x1800, 21);
    ZephlinContext record{};
    OffLineModeModelTest() { resetPartFields(record, part); }
};

TEST_F(OffLineModeModelTest, OpensWithTheRecordsFields) {
    record.maxCounter = 300;
    record.serialNumber = 0xAB;
    const char text[] = "SN-";
    std::copy(text, text + 3, record.serialString);
    record.offlineFlags = 0x43;
    const OffLineModeModel model(record, part, true);
    EXPECT_EQ(model.maxCounterText(), L"300");
    EXPECT_EQ(model.serialStringText(), L"SN-");
    EXPECT_EQ(model.serialNumberText(), L"000000AB");
    EXPECT_EQ(model.serialAddressText(), L"00007FF0");
    EXPECT_EQ(model.endAddressText(), L"00007FFF");
    EXPECT_TRUE(model.serialEnabled());
    EXPECT_TRUE(model.autoIncrement());
    EXPECT_TRUE(model.secondAreaChosen());
}

TEST_F(OffLineModeModelTest, MaxCounterStopsAt65535) {
    OffLineModeModel model(record, part, true);
    EXPECT_TRUE(model.setMaxCounterText(L"70000"));
    EXPECT_EQ(model.maxCounterText(), L"65535");
    EXPECT_EQ(record.maxCounter, 65535);
    EXPECT_FALSE(model.setMaxCounterText(L"65535"));
    EXPECT_EQ(record.maxCounter, 65535);
    EXPECT_TRUE(model.setMaxCounterText(L"99999999999999999999"));
    EXPECT_EQ(record.maxCounter, 65535);
    EXPECT_FALSE(model.setMaxCounterText(L""));
    EXPECT_EQ(record.maxCounter, 0);
    EXPECT_EQ(model.maxCounterText(), L"");
    EXPECT_FALSE(model.setMaxCounterText(L"3"));
    EXPECT_EQ(record.maxCounter, 3);
}

TEST_F(OffLineModeModelTest, AreaRadiosPutTheSerialFieldAtTheEndOfTheirArea) {
    OffLineModeModel model(record, part, true);
    model.chooseArea(true);
    EXPECT_EQ(record.offlineFlags & ZEPHLIN_OFFLINE_AREA_MASK, ZEPHLIN_OFFLINE_AREA_SECOND);
    EXPECT_EQ(record.serialAddress, 0x17F0u);
    EXPECT_EQ(model.serialAddressText(), L"000017F0");
    model.chooseArea(false);
    EXPECT_EQ(record.offlineFlags, 0);
    EXPECT_EQ(model.serialAddressText(), L"00007FF0");
    EXPECT_EQ(model.endAddressText(), L"00007FFF");
}

TEST_F(OffLineModeModelTest, StartAddressIsClampedToItsArea) {
    OffLineModeModel model(record, part, true);
    EXPECT_TRUE(model.setSerialAddressText(L"9000"));
    EXPECT_EQ(model.serialAddressText(), L"00007FF0");
    EXPECT_EQ(record.serialAddress, 0x7FF0u);
    EXPECT_FALSE(model.setSerialAddressText(L"1a0"));
    EXPECT_EQ(model.serialAddressText(), L"1A0");
    EXPECT_EQ(record.serialAddress, 0x1A0u);
    EXPECT_EQ(model.endAddressText(), L"000001AF");
    model.chooseArea(true);
    EXPECT_TRUE(model.setSerialAddressText(L"2000"));
    EXPECT_EQ(record.serialAddress, 0x17F0u);
}

TEST_F(OffLineModeModelTest, SerialStringAndNumberGoStraightIntoTheRecord) {
    OffLineModeModel model(record, part, true);
    model.setSerialStringText(L"AB\u00e9CDEFGHIJKLMNOP");
    EXPECT_EQ(model.serialStringText(), L"ABCDEFGHIJKL");
    EXPECT_EQ(record.serialString[0], 'A');
    EXPECT_EQ(record.serialString[11], 'L');
    model.setSerialStringText(L"XY");
    EXPECT_EQ(record.serialString[1], 'Y');
    EXPECT_EQ(record.serialString[2], 0xFF);
    EXPECT_EQ(record.serialString[11], 0xFF);
    model.setSerialNumberText(L"00c0ffee");
    EXPECT_EQ(model.serialNumberText(), L"00C0FFEE");
    EXPECT_EQ(record.serialNumber, 0x00C0FFEEu);
}

TEST_F(OffLineModeModelTest, FlagsFollowTheBoxes) {
    OffLineModeModel model(record, part, true);
    model.setSerialEnabled(true);
    model.setAutoIncrement(true);
    EXPECT_EQ(record.offlineFlags, 0x03);
    model.setSerialEnabled(false);
    EXPECT_EQ(record.offlineFlags, 0x02);
}

TEST_F(OffLineModeModelTest, EnablingRules) {
    OffLineModeModel empty(record, part, false);
    record.offlineFlags = ZEPHLIN_OFFLINE_SERIAL_ENABLED;
    EXPECT_FALSE(empty.settingsEnabled());
    EXPECT_FALSE(empty.serialControlsEnabled());
    OffLineModeModel loaded(record, part, true);
    EXPECT_TRUE(loaded.settingsEnabled());
    EXPECT_TRUE(loaded.serialControlsEnabled());
    loaded.setSerialEnabled(false);
    EXPECT_FALSE(loaded.serialControlsEnabled());
    EXPECT_TRUE(loaded.secondAreaShown());
    EXPECT_EQ(loaded.secondAreaCaption().english, L"IAP/ISP");
    const ZephlinBodyInfo dataFlash = partOf(0x8000, 0x800, 27);
    EXPECT_EQ(OffLineModeModel(record, dataFlash, true).secondAreaCaption().english, L"Data Flash");
    const ZephlinBodyInfo single = partOf(0x8000, 0, 1);
    EXPECT_FALSE(OffLineModeModel(record, single, true).secondAreaShown());
}

} // namespace
} // namespace zephlin
