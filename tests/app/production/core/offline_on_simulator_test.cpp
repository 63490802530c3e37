// Off-Line Mode and Read Info over a workspace on the simulated writer: the
// settings entered through the dialog's model reach the writer, the writer
// produces chips off-line, and Read Info shows its advanced counter.
#include "production/core/offline_mode_model.h"
#include "production/core/project_export_command.h"
#include "production/core/read_info_command.h"
#include "production/core/read_info_sheet.h"

#include "tests/support/test_workspace.h"

#include <gtest/gtest.h>

#include <vector>

namespace zephlin {
namespace {

using testing::SimulatedWriterScope;
using testing::TestWorkspace;

TEST(OffLineOnSimulator, LoadProduceAndReadBack) {
    SimulatedWriterScope writer;
    ASSERT_TRUE(writer.selected()) << writer.error();
    TestWorkspace ws;
    ws->selectPart(0);
    CodeBuffer& buffer = ws->buffer();
    ASSERT_TRUE(buffer.setArea(kMainPage, std::vector<uint8_t>(1024, 0x5A)));
    buffer.loadRecord(kMainPage).state = LoadState::SingleFile;

    OffLineModeModel model(ws->record(), ws->part(), true);
    model.setMaxCounterText(L"3");
    model.setSerialEnabled(true);
    model.setAutoIncrement(true);
    model.setSerialStringText(L"ABC");
    model.setSerialNumberText(L"10");
    EXPECT_EQ(ws->run(*makeOffLineMode(*ws)), ZEPHLIN_RESULT_PASS);
    EXPECT_NE(ws.log().find(L"000 - Off-Line Mode =>Pass"), std::wstring::npos) << ws.log();

    EXPECT_EQ(ZephlinSimulatorProduce(5), 3);

    ReadInfoCommand read(*ws);
    ASSERT_EQ(ws->run(read), ZEPHLIN_RESULT_PASS) << ws.log();
    const ReadInfoSheet sheet =
        describeReadInfo(read.scratch(), ws->catalogue(), Language::English);
    EXPECT_EQ(sheet.text(read_info_ids::kMaxCounter), L"3");
    EXPECT_EQ(sheet.text(read_info_ids::kCurrentCounter), L"3");
    EXPECT_EQ(sheet.text(read_info_ids::kSerialNumber), L"0x00000010");
    EXPECT_EQ(sheet.text(read_info_ids::kCurrentNumber), L"0x00000013");
    EXPECT_EQ(sheet.text(read_info_ids::kSerialString)->substr(0, 4), std::wstring(L"ABC\xFFFF"));
    EXPECT_EQ(sheet.checked(read_info_ids::kAutoIncrementBox), true);
}

TEST(OffLineOnSimulator, EmptyBuffersAndAnEmptyWriterAreReported) {
    SimulatedWriterScope writer;
    ASSERT_TRUE(writer.selected()) << writer.error();
    TestWorkspace ws;
    ws->selectPart(0);
    EXPECT_NE(ws->run(*makeOffLineMode(*ws)), ZEPHLIN_RESULT_PASS);
    EXPECT_NE(ws.log().find(L"000 - Off-Line Mode =>Buffer is empty"), std::wstring::npos)
        << ws.log();
    ReadInfoCommand read(*ws);
    EXPECT_EQ(ws->run(read), ZEPHLIN_RESULT_INFO_EMPTY);
    EXPECT_NE(ws.log().find(L"001 - Read Info =>Info is empty"), std::wstring::npos) << ws.log();
}

TEST(OffLineOnSimulator, SelectingAPartResetsTheOffLineFields) {
    TestWorkspace ws;
    ws->selectPart(0);
    OffLineModeModel model(ws->record(), ws->part(), true);
    model.setMaxCounterText(L"9");
    model.setSerialEnabled(true);
    model.setSerialAddressText(L"100");
    ws->selectPart(0);
    EXPECT_EQ(ws->record().maxCounter, 0);
    EXPECT_EQ(ws->record().offlineFlags, 0);
    EXPECT_EQ(ws->record().serialAddress, ws->part().mainAreaSize - 16);
}

} // namespace
} // namespace zephlin
