#include "production/core/request_form.h"

#include "common/text_field.h"

#include "tests/support/unused_part.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace zephlin {
namespace {

using Cell = std::pair<double, double>; // column, row

// The texts the form placed, by grid cell, and its lines.
class RecordingCanvas : public FormCanvas {
public:
    void text(GridPoint at, std::wstring_view value) override {
        EXPECT_FALSE(texts.contains({at.column, at.row}))
            << "two texts at " << at.column << "," << at.row;
        texts[{at.column, at.row}] = std::wstring(value);
    }
    void line(GridPoint from, GridPoint to) override {
        lines.push_back({from.column, from.row, to.column, to.row});
    }
    std::wstring at(double column, double row) const {
        const auto found = texts.find({column, row});
        return found != texts.end() ? found->second : L"<nothing>";
    }
    bool hasLine(double x1, double y1, double x2, double y2) const {
        return std::find(lines.begin(), lines.end(), std::array<double, 4>{x1, y1, x2, y2}) !=
               lines.end();
    }

    std::map<Cell, std::wstring> texts;
    std::vector<std::array<double, 4>> lines;
};

struct RequestFormTest : ::testing::Test {
    ZephlinBodyInfo part = testing::unusedPart(0x8000, 0x1800);
    ZephlinContext record{};

    void SetUp() override {
        part.partName = L"Nerel B4(3V)";
        copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, L"Production site");
        copyTextField(record.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY, L"Customer (R&D)");
        copyTextField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, L"NB4-0042");
        copyTextField(record.projectFile, ZEPHLIN_PATH_CAPACITY, L"motor.kdx");
        copyTextField(record.codeFileName, ZEPHLIN_PATH_CAPACITY, L"motor.hex");
        record.projectVersion = 0x0302;
        record.codeSize = 4096;
        record.bufferChecksum = 0x00FF;
        const uint8_t saved[] = {25, 3, 7, 9, 5, 1};
        std::copy(std::begin(saved), std::end(saved), record.saveTime);
        record.randomKey = 0x12345678;
        record.atpgKey = 0xABCD;
        record.customerId = 5;
        std::fill(std::begin(record.customerString), std::end(record.customerString), 0xFF);
    }
    RecordingCanvas drawn() {
        RecordingCanvas canvas;
        drawRequestForm(record, part, canvas);
        return canvas;
    }
};

TEST_F(RequestFormTest, TheHeaderAndTheProjectFieldsSitOnTheirGridCells) {
    const RecordingCanvas form = drawn();
    // KDX3.0 whatever version the project has.
    EXPECT_EQ(form.at(40, 4), L"veltrix KDX3.0 Request Form v1.2");
    EXPECT_EQ(form.at(10, 7), L"To      :");
    EXPECT_EQ(form.at(21, 7), L"Production site");
    EXPECT_EQ(form.at(21, 9), L"Customer (R&D)");
    EXPECT_EQ(form.at(10, 11), L"Part No :");
    EXPECT_EQ(form.at(21, 11), L"NB4-0042");
    EXPECT_TRUE(form.hasLine(20, 12, 50, 12));
    EXPECT_EQ(form.at(34, 14), L"Nerel B4(3V)");
    EXPECT_EQ(form.at(34, 16), L"motor.kdx");
    EXPECT_EQ(form.at(34, 18), L"motor.hex");
    EXPECT_EQ(form.at(15, 20), L"ISP Code Name");
    EXPECT_EQ(form.at(34, 20), L"");
    EXPECT_EQ(form.at(34, 22), L"4096");
    EXPECT_EQ(form.at(75, 22), L"0x00FF");
    EXPECT_EQ(form.at(34, 24), L"2025/03/07 09:05:01");
    EXPECT_EQ(form.at(75, 24), L"12-34-56-78");
    EXPECT_EQ(form.at(34, 26), L"05");
    EXPECT_EQ(form.at(75, 26), L"AB-CD");
    EXPECT_EQ(form.at(10, 48), L"Liability :");
    EXPECT_EQ(form.at(10, 61), L"Customer's approved    :");
    EXPECT_EQ(form.at(57, 63), L"Date :");
    EXPECT_TRUE(form.hasLine(64, 64, 84, 64));
}

TEST_F(RequestFormTest, TheBoxKeepsItsSizeAndItsDividers) {
    const RecordingCanvas form = drawn();
    EXPECT_TRUE(form.hasLine(13, 13.5, 95, 13.5));
    EXPECT_TRUE(form.hasLine(13, 45.5, 95, 45.5));
    EXPECT_TRUE(form.hasLine(13, 13.5, 13, 45.5));
    EXPECT_TRUE(form.hasLine(95, 13.5, 95, 45.5));
    EXPECT_TRUE(form.hasLine(33, 13.5, 33, 29.5));
    for (const double rule : {15.5, 17.5, 19.5, 21.5, 23.5, 25.5, 27.5, 29.5}) {
        EXPECT_TRUE(form.hasLine(13, rule, 95, rule)) << rule;
    }
    for (const double top : {21.5, 23.5, 25.5}) {
        EXPECT_TRUE(form.hasLine(54, top, 54, top + 2)) << top;
        EXPECT_TRUE(form.hasLine(74, top, 74, top + 2)) << top;
    }
    EXPECT_TRUE(form.hasLine(54, 35.5, 54, 43.5));
}

TEST_F(RequestFormTest, TheCustomerStringRowIsDrawnOnlyForPartsThatTakeOne) {
    record.customerString[0] = 'Q';
    record.customerString[1] = '7';
    EXPECT_EQ(drawn().at(15, 28), L"<nothing>");
    EXPECT_EQ(drawn().at(34, 28), L"<nothing>");
    part.customerDataFlag = 1;
    EXPECT_EQ(drawn().at(15, 28), L"Customer String");
    EXPECT_EQ(drawn().at(34, 28), L"Q7");
}

TEST_F(RequestFormTest, UnusedCellsShowADashInEveryOptionSlot) {
    const RecordingCanvas form = drawn();
    const std::wstring selectDash = std::wstring(14, L' ') + L"\u2014 :";
    const std::wstring checkDash = std::wstring(7, L' ') + L"\u2014 :";
    for (const Cell& label : {Cell{17, 32}, Cell{17, 33}, Cell{17, 34}, Cell{58, 32}, Cell{58, 33},
                              Cell{58, 34}, Cell{17, 35}, Cell{58, 30}}) {
        EXPECT_EQ(form.at(label.first, label.second), selectDash);
        EXPECT_EQ(form.at(label.first + 18, label.second), L"\u2014");
    }
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(form.at(27, 37 + k), checkDash);
        EXPECT_EQ(form.at(38, 37 + k), L"\u2014");
        EXPECT_EQ(form.at(68, 36 + k), checkDash);
        EXPECT_EQ(form.at(79, 36 + k), L"\u2014");
    }
}

TEST_F(RequestFormTest, OptionValuesFollowTheChoiceAndSizeRules) {
    part.selectCells[0] = {L"WDT", {L"Disable,Enable"}, 0};
    part.selectCells[4] = {L"ISP-memory", {L"ISP-IAP-SET02"}, 0};
    part.selectCells[7].name = L"Boot";
    part.checkCells[0].name = L"LVR";
    part.checkCells[9].name = L"RST";
    record.selectSettings[0] = 1;
    record.selectSettings[4] = 3;
    record.selectSettings[7] = 0x1F;
    record.checkSettings[0] = 1;
    record.checkSettings[9] = 0;

    const RecordingCanvas form = drawn();
    EXPECT_EQ(form.at(17, 32), L"            WDT :");
    EXPECT_EQ(form.at(35, 32), L"Enable");
    EXPECT_EQ(form.at(58, 33), L"     ISP-memory :");
    EXPECT_EQ(form.at(76, 33), L"1.5 k");
    // Cell 7 shares the heading's row, in the right-hand column.
    EXPECT_EQ(form.at(15, 30), L"Option");
    EXPECT_EQ(form.at(58, 30), L"           Boot :");
    EXPECT_EQ(form.at(76, 30), L"1F");
    EXPECT_EQ(form.at(27, 37), L"     LVR :");
    EXPECT_EQ(form.at(38, 37), L"V");
    EXPECT_EQ(form.at(68, 38), L"     RST :");
    EXPECT_EQ(form.at(79, 38), L"");
}

TEST_F(RequestFormTest, AValueBeyondItsChoiceListLeavesTheSlotEmpty) {
    part.selectCells[1] = {L"BOR", {L"2.0V,2.7V"}, 0};
    record.selectSettings[1] = 9;
    EXPECT_EQ(drawn().at(35, 33), L"");
}

TEST_F(RequestFormTest, TheLiabilityStatementHasNineLinesFromColumnTen) {
    const RecordingCanvas form = drawn();
    for (int row = 50; row <= 58; ++row) {
        const std::wstring line = form.at(10, row);
        ASSERT_NE(line, L"<nothing>") << row;
        EXPECT_LE(10 + line.size(), 96u) << row;
    }
    EXPECT_THAT(form.at(10, 50), ::testing::StartsWith(L"1. "));
    EXPECT_THAT(form.at(10, 52), ::testing::StartsWith(L"2. "));
    EXPECT_THAT(form.at(10, 55), ::testing::StartsWith(L"3. "));
    EXPECT_THAT(form.at(10, 51), ::testing::StartsWith(L"    "));
}

} // namespace
} // namespace zephlin
