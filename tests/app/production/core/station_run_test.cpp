// A chip at a production station, on a workspace and the simulated writer:
// its serial field in the image and on the chip, its row with every step,
// and the rows of a chip that fails, stops or cannot be recorded.
#include "production/core/station_run.h"

#include "shell/core/auto_sequence.h"
#include "shell/core/device_commands.h"

#include "tests/support/temporary_folder.h"
#include "tests/support/test_workspace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace zephlin {
namespace {

using testing::SimulatedWriterScope;
using testing::TemporaryFolder;
using testing::TestWorkspace;

constexpr int32_t kSmallPart = 0; // 32 KiB main area, no second area
constexpr int32_t kIspPart = 17;  // a 6 KiB second area

void loadMain(Workspace& workspace, std::size_t length) {
    ASSERT_TRUE(workspace.buffer().setArea(kMainPage, std::vector<uint8_t>(length, 0x5A)));
    workspace.buffer().loadRecord(kMainPage).state = LoadState::SingleFile;
}

ChipIdentity identityOf(const Workspace& workspace) {
    ChipIdentity identity = workspaceChipIdentity(workspace, "app.hex");
    identity.station = "bench";
    identity.box = "sim";
    identity.run = "run";
    identity.command = "auto";
    return identity;
}

TEST(SerialField, TheTextThenTheNumberLeastSignificantByteFirst) {
    TestWorkspace ws;
    ws->selectPart(kSmallPart);
    loadMain(*ws, 64);
    SerialScheme scheme = serialSchemeOf("SN-", false, ws->part().mainAreaSize);
    EXPECT_EQ(scheme.address, 0x7FF0u);
    scheme.address = 0x100;
    ASSERT_TRUE(writeSerialField(ws->buffer(), scheme, 0x12345678));
    const std::vector<uint8_t> bytes = ws->buffer().readArea(kMainPage);
    ASSERT_EQ(bytes.size(), 0x110u);
    // The gap up to the field is filled as a code file's gap is.
    EXPECT_EQ(bytes[64], 0xFF);
    EXPECT_EQ(bytes[0xFF], 0xFF);
    const std::vector<uint8_t> field(bytes.begin() + 0x100, bytes.end());
    EXPECT_EQ(field, (std::vector<uint8_t>{'S', 'N', '-', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(scheme.textString(), "SN-");
}

TEST(SerialField, AFieldInsideTheImageKeepsItsLengthAndTheSecondAreaTakesItsOwn) {
    TestWorkspace ws;
    ws->selectPart(kIspPart);
    loadMain(*ws, 0x200);
    SerialScheme scheme = serialSchemeOf("ABCDEFGHIJKLMNOP", false, ws->part().mainAreaSize);
    scheme.address = 0x20;
    ASSERT_TRUE(writeSerialField(ws->buffer(), scheme, 1));
    EXPECT_EQ(ws->buffer().length(kMainPage), 0x200u);
    EXPECT_EQ(scheme.textString(), "ABCDEFGHIJKL"); // twelve characters at most

    const SerialScheme second = serialSchemeOf("S", true, ws->part().secondAreaSize);
    ASSERT_TRUE(writeSerialField(ws->buffer(), second, 2));
    EXPECT_EQ(ws->buffer().length(kSecondPage), ws->part().secondAreaSize);
    EXPECT_EQ(ws->buffer().readArea(kSecondPage)[ws->part().secondAreaSize - 4], 2);

    // A field past the area's end changes nothing.
    SerialScheme beyond = second;
    beyond.address = ws->part().secondAreaSize - 15;
    const std::vector<uint8_t> before = ws->buffer().readArea(kSecondPage);
    EXPECT_FALSE(writeSerialField(ws->buffer(), beyond, 3));
    EXPECT_EQ(ws->buffer().readArea(kSecondPage), before);
}

TEST(SerialField, OffLineModeTakesTheSameScheme) {
    SerialScheme scheme = serialSchemeOf("LOT7", true, 0x1800);
    scheme.firstNumber = 0x99;
    scheme.increment = true;
    ZephlinContext record{};
    storeSerialScheme(record, scheme);
    EXPECT_EQ(record.serialAddress, 0x17F0u);
    EXPECT_EQ(record.serialNumber, 0x99u);
    EXPECT_EQ(record.offlineFlags, ZEPHLIN_OFFLINE_SERIAL_ENABLED | ZEPHLIN_OFFLINE_AUTO_INCREMENT |
                                       ZEPHLIN_OFFLINE_AREA_SECOND);
    EXPECT_EQ(record.serialString[3], '7');
    EXPECT_EQ(record.serialString[4], 0xFF);
}

// A station on the simulated writer (with the given faults): a record in a
// folder of its own and a workspace holding 256 bytes of 0x5A for part 0.
class StationRun : public ::testing::Test {
protected:
    explicit StationRun(std::initializer_list<const char*> faults = {}) : writer_(faults) {}

    void SetUp() override {
        ASSERT_TRUE(writer_.selected()) << writer_.error();
        ws_->selectPart(kSmallPart);
        loadMain(*ws_, 256);
    }

    SerialScheme scheme(const char* text, uint32_t first, bool increment) {
        SerialScheme made = serialSchemeOf(text, false, ws_->part().mainAreaSize);
        made.firstNumber = first;
        made.increment = increment;
        return made;
    }
    // Program of the main area, as one chip's operations.
    bool program() {
        ws_->run(*makeProgram(*ws_, {true, false}));
        return true;
    }

    SimulatedWriterScope writer_;
    TemporaryFolder folder_;
    ProductionRecord record_{folder_.file("prod.db")};
    TestWorkspace ws_;
};

class StationRunOnAWrongChip : public StationRun {
protected:
    StationRunOnAWrongChip() : StationRun({"id-mismatch"}) {}
};

TEST_F(StationRun, AnAutoRunIsOneRowWithEveryStepAndTheChipGetsItsNumber) {
    Workspace& ws = *ws_;
    loadMain(ws, 1024);
    ws.record().stepFlags =
        ZEPHLIN_STEP_WHOLE_CHIP_ERASE | ZEPHLIN_STEP_PROGRAM | ZEPHLIN_STEP_VERIFY;
    const SerialScheme numbered = scheme("SN-", 0x41, true);
    for (int chip = 0; chip < 2; ++chip) {
        EXPECT_TRUE(runStationChip(ws, {&record_, identityOf(ws), numbered},
                                   [&] { return runAutoSequence(ws); }));
    }
    EXPECT_NE(ws_.log().find(L"   Serial Number : SN- 0x00000041\r\n"), std::wstring::npos);
    EXPECT_NE(ws_.log().find(L"   Serial Number : SN- 0x00000042\r\n"), std::wstring::npos);
    const auto rows = record_.chips();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].serialNumber, 0x42u);
    EXPECT_EQ(rows[1].outcome, "pass");
    EXPECT_EQ(rows[1].result, ZEPHLIN_RESULT_PASS);
    ASSERT_EQ(rows[1].steps.size(), 3u);
    EXPECT_EQ(rows[1].steps[0].name, "WholeChip Erase");
    EXPECT_EQ(rows[1].steps[2].name, "Verify");
    // The row names the image as it was loaded, before its serial field.
    EXPECT_EQ(rows[0].identity.imageChecksum, static_cast<uint16_t>(1024 * 0x5A));

    // What the chip holds: the second number at the end of the main area.
    ZephlinContext read{};
    std::vector<uint8_t> flash(ws.part().mainAreaSize);
    uint16_t word = 0;
    read.chipIndex = kSmallPart;
    read.codeImage = flash.data();
    read.codeSize = static_cast<uint32_t>(flash.size());
    read.result = &word;
    ASSERT_EQ(DumpTarget(&read), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(flash[0x7FF0], 'S');
    EXPECT_EQ(flash[0x7FFC], 0x42);
    EXPECT_EQ(flash[0x3FF], 0x5A);
}

TEST_F(StationRunOnAWrongChip, AFailedStepFailsTheRowAndAStopIsNoPass) {
    Workspace& ws = *ws_;
    runStationChip(ws, {&record_, identityOf(ws), std::nullopt}, [&] { return program(); });

    bool stop = true;
    ws.setStopRequest([&] { return stop; });
    ws.record().stepFlags = ZEPHLIN_STEP_PROGRAM;
    EXPECT_FALSE(runStationChip(ws, {&record_, identityOf(ws), std::nullopt},
                                [&] { return runAutoSequence(ws); }));
    const auto rows = record_.chips();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].outcome, "fail");
    EXPECT_NE(rows[0].result, ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(rows[0].steps.size(), 1u);
    EXPECT_EQ(rows[1].outcome, "stopped");
    EXPECT_FALSE(rows[1].result);
    EXPECT_TRUE(rows[1].steps.empty());
}

TEST_F(StationRun, WithoutARecordTheOperationsRunAsTheyAlwaysDo) {
    EXPECT_TRUE(
        runStationChip(*ws_, {nullptr, {}, scheme("FIX", 5, false)}, [&] { return program(); }));
    EXPECT_NE(ws_.log().find(L"   Serial Number : FIX 0x00000005\r\n000 - Program =>Pass"),
              std::wstring::npos)
        << ws_.log();
}

TEST_F(StationRun, AFieldBeyondItsAreaProgramsNothingAndFailsTheRow) {
    SerialScheme beyond = scheme("SN-", 1, true);
    beyond.address = ws_->part().mainAreaSize - 8;
    bool ran = false;
    EXPECT_THROW(runStationChip(*ws_, {&record_, identityOf(*ws_), beyond},
                                [&] {
                                    ran = true;
                                    return true;
                                }),
                 std::invalid_argument);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ws_->buffer().length(kMainPage), 256u);
    const auto rows = record_.chips();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].outcome, "fail");
}

TEST_F(StationRun, AChipThatCannotBeRecordedIsNotProgrammed) {
    const SerialScheme last = scheme("SN-", 0xFFFFFFFF, true);
    runStationChip(*ws_, {&record_, identityOf(*ws_), last}, [] { return true; });
    bool ran = false;
    EXPECT_THROW(runStationChip(*ws_, {&record_, identityOf(*ws_), last},
                                [&] {
                                    ran = true;
                                    return true;
                                }),
                 RecordError);
    EXPECT_FALSE(ran);
    EXPECT_EQ(record_.chips().size(), 1u);
}

} // namespace
} // namespace zephlin
