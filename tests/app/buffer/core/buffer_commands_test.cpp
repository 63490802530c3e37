// Load File, its reload form, Save Buffer and Insert ISP-code over a
// workspace on the simulated writer: their log entries, the pages' labels and
// load states, and that a failure leaves everything as it was.
#include "buffer/core/code_file_io.h"
#include "buffer/core/insert_isp_command.h"
#include "buffer/core/load_file_command.h"
#include "buffer/core/project_file_read.h"
#include "buffer/core/save_buffer_command.h"
#include "hex_text_builder.h"
#include "production/core/project_export_command.h"
#include "tests/support/test_workspace.h"

#include "support/utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zephlin {
namespace {

using namespace zephlin::testing;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr int32_t kIspInMainPart = 0; // "Nerel A1(3V)": 32 KiB, the ISP code in the main area
constexpr int32_t kIspAreaPart = 17;  // "Nerel B4(3V)": chip type 21, a 6 KiB ISP area

// The log without its time trailers, one entry a line.
std::wstring withoutTimes(const std::wstring& log) {
    std::wstring text;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log.compare(i, 4, L"   [") == 0) {
            i = log.find(L']', i);
        } else if (log[i] != L'\r') {
            text += log[i];
        }
    }
    return text;
}

struct BufferCommandsTest : ::testing::Test {
    SimulatedWriterScope writer;
    TestWorkspace workspace;
    fs::path folder;

    void SetUp() override {
        ASSERT_TRUE(writer.selected()) << writer.error();
        workspace->selectPart(kIspInMainPart);
        char pattern[] = "/tmp/zephlin-buffer-commands-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const char* name, const std::string& content) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::wstring wide(const std::string& path) { return utf8::toWide(path); }
    CodeBuffer& buffer() { return workspace->buffer(); }
    std::wstring log() { return withoutTimes(workspace.log()); }
};

TEST_F(BufferCommandsTest, AHexFileLoadsWithItsGapAndLabel) {
    const std::string path = file("gap.hex", dataRecord(0x0000, Bytes(16, 0x11)) +
                                                 dataRecord(0x0020, Bytes(16, 0x22)) + endOfFile());
    const LoadFileResult loaded = loadFile(*workspace, path, kMainPage, Placement{});
    EXPECT_TRUE(loaded.passed());
    EXPECT_FALSE(loaded.project);
    EXPECT_EQ(loaded.label, wide(path));
    const Bytes area = buffer().readArea(kMainPage);
    ASSERT_EQ(area.size(), 48u);
    EXPECT_EQ(area[0x0F], 0x11);
    EXPECT_EQ(area[0x10], 0xFF);
    EXPECT_EQ(area[0x1F], 0xFF);
    EXPECT_EQ(area[0x20], 0x22);
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n");
    EXPECT_STREQ(workspace->record().codeFileName, L"gap.hex");
}

TEST_F(BufferCommandsTest, AMixedLoadIsLabelledAndClearBufferStartsAgain) {
    const std::string first = file("first.bin", std::string(16, '\x01'));
    const std::string second = file("second.bin", std::string(16, '\x02'));
    ASSERT_TRUE(loadFile(*workspace, first, kMainPage, Placement{}).passed());
    const LoadFileResult merged =
        loadFile(*workspace, second, kMainPage, Placement{0x40, FillMode::None, false});
    EXPECT_EQ(merged.label, wide(second) + L" (Mixed file)");
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::Mixed);
    const Bytes area = buffer().readArea(kMainPage);
    ASSERT_EQ(area.size(), 0x50u);
    EXPECT_EQ(area[0x0F], 0x01);
    EXPECT_EQ(area[0x10], 0xFF);
    EXPECT_EQ(area[0x40], 0x02);

    const LoadFileResult cleared = loadFile(*workspace, first, kMainPage, Placement{});
    EXPECT_EQ(cleared.label, wide(first));
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::SingleFile);
    EXPECT_EQ(buffer().length(kMainPage), 16u);
}

TEST_F(BufferCommandsTest, ExactCapacityLoadsAndOneByteMoreChangesNothing) {
    const uint32_t capacity = buffer().capacity(kMainPage);
    const std::string fits = file("fits.bin", std::string(capacity, '\x5A'));
    const std::string over = file("over.bin", std::string(capacity + 1, '\x33'));
    ASSERT_TRUE(loadFile(*workspace, fits, kMainPage, Placement{}).passed());
    const LoadFileResult refused = loadFile(*workspace, over, kMainPage, Placement{});
    EXPECT_EQ(refused.result, ZEPHLIN_RESULT_FILE_TOO_LARGE);
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(capacity, 0x5A));
    EXPECT_EQ(buffer().loadRecord(kMainPage).filePath, wide(fits));
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Load File =>File is too large !\n");
}

TEST_F(BufferCommandsTest, ADamagedHexFileIsRefusedWithItsLineAndChangesNothing) {
    const std::string good = file("good.bin", std::string(8, '\x77'));
    const std::string damaged =
        file("damaged.hex", dataRecord(0, Bytes(4, 1)) + dataRecord(4, Bytes(4, 2)) +
                                hexRecord(0, 8, Bytes(4, 3), 1) + endOfFile());
    ASSERT_TRUE(loadFile(*workspace, good, kMainPage, Placement{}).passed());
    const LoadFileResult refused = loadFile(*workspace, damaged, kMainPage, Placement{});
    EXPECT_EQ(refused.result, ZEPHLIN_RESULT_CHECKSUM_ERROR);
    ASSERT_TRUE(refused.damaged);
    EXPECT_EQ(refused.damaged->line, 3u);
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(8, 0x77));
    EXPECT_EQ(buffer().loadRecord(kMainPage).filePath, wide(good));
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Load File =>HEX record error (line 3)\n");
    EXPECT_EQ(workspace->firstFailure(), ZEPHLIN_RESULT_CHECKSUM_ERROR);

    // The reload form refuses it the same way.
    const std::string rebuilt = file("code.hex", dataRecord(0, Bytes(4, 9)) + endOfFile());
    ASSERT_TRUE(loadFile(*workspace, rebuilt, kMainPage, Placement{}).passed());
    fs::copy_file(damaged, rebuilt, fs::copy_options::overwrite_existing);
    const LoadFileResult reloaded = reloadFile(*workspace, kMainPage);
    ASSERT_TRUE(reloaded.damaged);
    EXPECT_EQ(reloaded.damaged->line, 3u);
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(4, 9));
    EXPECT_NE(log().find(L"Auto Reload =>HEX record error (line 3)\n"), std::wstring::npos);
}

TEST_F(BufferCommandsTest, TheErrorNamesTheLineInChinese) {
    EXPECT_EQ(hexRecordErrorText({12, hex::RecordDamage::Checksum}, Language::Chinese),
              L"HEX记录错误 (第12行)");
}

TEST_F(BufferCommandsTest, ACancelledSelectAreaIsLoggedAndChangesNothing) {
    const std::string path = file("code.bin", "abc");
    const LoadFileResult cancelled =
        loadFileChoosingArea(*workspace, path, kMainPage, [] { return std::nullopt; });
    EXPECT_EQ(cancelled.result, 0);
    EXPECT_FALSE(buffer().loadRecord(kMainPage).loaded());
    EXPECT_EQ(log(), L"000 - Load File =>Cancel\n");
}

TEST_F(BufferCommandsTest, AMissingFileIsAnOpenError) {
    const LoadFileResult missing =
        loadFile(*workspace, (folder / "absent.hex").string(), kMainPage, Placement{});
    EXPECT_EQ(missing.result, ZEPHLIN_RESULT_OPEN_FILE_ERROR);
    EXPECT_EQ(log(), L"000 - Load File =>Open file error\n");
}

TEST_F(BufferCommandsTest, AReloadOfAShorterFileKeepsTheBytesBeyondItsEnd) {
    const std::string path = file("code.bin", std::string(32, '\x01'));
    ASSERT_TRUE(loadFile(*workspace, path, kMainPage, Placement{}).passed());
    file("code.bin", std::string(8, '\x02'));
    const LoadFileResult reloaded = reloadFile(*workspace, kMainPage);
    EXPECT_TRUE(reloaded.passed());
    EXPECT_EQ(reloaded.label, wide(path));
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::SingleFile);
    const Bytes area = buffer().readArea(kMainPage);
    ASSERT_EQ(area.size(), 32u);
    EXPECT_EQ(area[7], 0x02);
    EXPECT_EQ(area[8], 0x01);
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Auto Reload =>Pass\n");
}

TEST_F(BufferCommandsTest, AReloadKeepsTheLoadAddressAndFillMode) {
    const std::string path = file("code.bin", std::string(4, '\x01'));
    ASSERT_TRUE(
        loadFile(*workspace, path, kMainPage, Placement{0x10, FillMode::Zeros, true}).passed());
    file("code.bin", std::string(4, '\x09'));
    ASSERT_TRUE(reloadFile(*workspace, kMainPage).passed());
    const Bytes area = buffer().readArea(kMainPage);
    ASSERT_EQ(area.size(), buffer().capacity(kMainPage));
    EXPECT_EQ(area[0x0F], 0xFF);
    EXPECT_EQ(area[0x10], 0x09);
    EXPECT_EQ(area[0x14], 0x00);
}

TEST_F(BufferCommandsTest, SaveBufferWritesTheRawBufferAndAnEmptyOne) {
    const std::string path = file("code.bin", std::string(20, '\x42'));
    ASSERT_TRUE(loadFile(*workspace, path, kMainPage, Placement{0, FillMode::Ones, true}).passed());
    const fs::path saved = folder / "saved.bin";
    EXPECT_TRUE(saveBuffer(*workspace, kMainPage, saved.string()));
    const FileBytes written = readWholeFile(saved, 1u << 20);
    EXPECT_EQ(written.bytes, buffer().readArea(kMainPage));
    EXPECT_EQ(written.bytes.size(), buffer().capacity(kMainPage));

    workspace->selectPart(kIspInMainPart);
    const fs::path empty = folder / "empty.bin";
    EXPECT_TRUE(saveBuffer(*workspace, kMainPage, empty.string()));
    EXPECT_EQ(fs::file_size(empty), 0u);
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Save Buffer =>Pass\n"
                     L"002 - Save Buffer =>Pass\n");
}

TEST_F(BufferCommandsTest, ASaveIntoAMissingFolderIsASaveFileError) {
    EXPECT_FALSE(saveBuffer(*workspace, kMainPage, (folder / "absent" / "x.bin").string()));
    EXPECT_EQ(log(), L"000 - Save Buffer =>Save file error\n");
}

TEST_F(BufferCommandsTest, AFailedSaveKeepsTheFileThatWasThere) {
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    const fs::path target = readOnly / "kept.bin";
    std::ofstream(target, std::ios::binary) << "kept";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(
        loadFile(*workspace, file("code.bin", "new bytes"), kMainPage, Placement{}).passed());
    if (::access(readOnly.c_str(), W_OK) == 0) {
        fs::permissions(readOnly, fs::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(saveBuffer(*workspace, kMainPage, target.string()));
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(readWholeFile(target, 100).bytes, Bytes({'k', 'e', 'p', 't'}));
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Save Buffer =>Save file error\n");
}

TEST_F(BufferCommandsTest, TheBuiltInIspCodeOnAnEmptyPageIsIspOnlyAndALoadMergesOntoIt) {
    chooseBuiltInIsp(workspace->record());
    ASSERT_EQ(workspace->run(*makeInsertIsp(*workspace, kMainPage)), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::IspOnly);
    EXPECT_EQ(ispLoadLabel(*workspace, kMainPage), L"Default ISP");
    EXPECT_STREQ(workspace->record().ispCodeName, L"Default ISP");
    EXPECT_GT(buffer().length(kMainPage), 0u);

    const std::string path = file("code.bin", std::string(16, '\x01'));
    const LoadFileResult merged =
        loadFile(*workspace, path, kMainPage, Placement{0, FillMode::None, false});
    EXPECT_EQ(merged.label, wide(path) + L" (Mixed file)");
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::Mixed);
}

TEST_F(BufferCommandsTest, AUserIspFileOnALoadedPageIsMixedWithItsFileName) {
    ASSERT_TRUE(
        loadFile(*workspace, file("code.bin", std::string(16, '\x01')), kMainPage, Placement{})
            .passed());
    const std::string isp = file("boot.hex", dataRecord(0, Bytes(64, 0x5A)) + endOfFile());
    chooseUserIsp(workspace->record(), wide(isp));
    ASSERT_EQ(workspace->run(*makeInsertIsp(*workspace, kMainPage)), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::Mixed);
    EXPECT_EQ(ispLoadLabel(*workspace, kMainPage), L"boot.hex (Mixed file)");
    EXPECT_EQ(buffer().readArea(kMainPage)[0], 0x01);
}

TEST_F(BufferCommandsTest, AFilledInsertionFillsTheWholeAreaWithZeros) {
    buffer().loadRecord(kMainPage).fillMode = FillMode::Zeros;
    chooseBuiltInIsp(workspace->record());
    ASSERT_EQ(workspace->run(*makeInsertIsp(*workspace, kMainPage)), ZEPHLIN_RESULT_PASS);
    const Bytes area = buffer().readArea(kMainPage);
    ASSERT_EQ(area.size(), buffer().capacity(kMainPage));
    EXPECT_EQ(area[0], 0x00);
    EXPECT_EQ(area.back(), 0x00);
}

TEST_F(BufferCommandsTest, AMissingUserIspFileIsAnOpenErrorAndChangesNothing) {
    ASSERT_TRUE(
        loadFile(*workspace, file("code.bin", std::string(16, '\x01')), kMainPage, Placement{})
            .passed());
    const uint32_t ispMemory = workspace->record().selectSettings[0];
    chooseUserIsp(workspace->record(), wide((folder / "absent.hex").string()));
    EXPECT_EQ(workspace->run(*makeInsertIsp(*workspace, kMainPage)),
              ZEPHLIN_RESULT_OPEN_FILE_ERROR);
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(16, 0x01));
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::SingleFile);
    EXPECT_EQ(workspace->record().selectSettings[0], ispMemory);
    EXPECT_EQ(log(), L"000 - Load File =>Pass\n001 - Insert ISP-code =>Open file error\n");
}

TEST_F(BufferCommandsTest, ChipType21TakesItsIspCodeIntoTheSecondPage) {
    workspace->selectPart(kIspAreaPart);
    ASSERT_EQ(workspace->part().chipType, 21u);
    const int page = ispTargetPage(workspace->part().chipType);
    EXPECT_EQ(page, kSecondPage);
    const std::string isp = file("iap.hex", dataRecord(0, Bytes(64, 0x5A)) + endOfFile());
    chooseUserIsp(workspace->record(), wide(isp));
    ASSERT_EQ(workspace->run(*makeInsertIsp(*workspace, page)), ZEPHLIN_RESULT_PASS);
    EXPECT_GT(buffer().length(kSecondPage), 0u);
    EXPECT_EQ(buffer().length(kMainPage), 0u);
    EXPECT_EQ(buffer().loadRecord(kSecondPage).state, LoadState::IspOnly);
    EXPECT_EQ(ispLoadLabel(*workspace, kSecondPage), L"iap.hex");
}

// The save dialog SaveKDX asks through, answered with a path of the test's.
struct SavePathServices {
    std::wstring path;
    static int32_t choose(void* self, const ZephlinSaveFileRequest*, wchar_t* path,
                          size_t capacity) {
        const std::wstring& chosen = static_cast<SavePathServices*>(self)->path;
        if (chosen.size() + 1 > capacity) {
            return 0;
        }
        std::wmemcpy(path, chosen.c_str(), chosen.size() + 1);
        return 1;
    }
};

struct ProjectFileTest : BufferCommandsTest {
    fs::path project;

    // project.kdx of 100 bytes 0x3C from code.bin, on the fixture's part.
    void SetUp() override {
        BufferCommandsTest::SetUp();
        const std::string code = file("code.bin", std::string(100, '\x3C'));
        ASSERT_TRUE(loadFile(*workspace, code, kMainPage, Placement{}).passed());
        project = folder / "project.kdx";
        SavePathServices answer{wide(project.string())};
        ZephlinHostServices services{};
        services.structSize = sizeof services;
        services.userData = &answer;
        services.chooseSaveFile = &SavePathServices::choose;
        ZephlinSetHostServices(&services);
        const uint16_t saved = workspace->run(*makeSaveKdx(*workspace));
        ZephlinSetHostServices(nullptr);
        ASSERT_EQ(saved, ZEPHLIN_RESULT_PASS);
    }
};

std::vector<CheckOutcome> outcomes(const ProjectFileRead& read) {
    std::vector<CheckOutcome> all;
    for (const ProjectCheck& check : projectChecks(read)) {
        all.push_back(check.outcome);
    }
    return all;
}

TEST_F(ProjectFileTest, AProjectIsReadWithItsFooterImagesAndChecks) {
    ZephlinContext record{};
    const ProjectFileRead read = readProjectFile(record, project.string());
    EXPECT_TRUE(read.passed());
    EXPECT_EQ(read.fullPath, wide(project.string()));
    EXPECT_EQ(record.chipIndex, kIspInMainPart);
    EXPECT_STREQ(record.codeFileName, L"code.bin");
    ASSERT_EQ(read.code.size(), record.codeSize);
    ASSERT_GE(read.code.size(), 100u);
    EXPECT_EQ(Bytes(read.code.begin(), read.code.begin() + 100), Bytes(100, 0x3C));
    EXPECT_TRUE(read.data.empty());
    // The buffers go with the read; the record points to none of them.
    EXPECT_EQ(record.codeImage, nullptr);
    EXPECT_EQ(record.dataImage, nullptr);

    std::vector<std::string> names;
    for (const ProjectCheck& check : projectChecks(read)) {
        names.emplace_back(check.name);
        EXPECT_EQ(check.outcome, CheckOutcome::Pass) << check.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"file readable", "footer checksum", "tool ID",
                                               "image checksums", "part known", "customer ID",
                                               "images readable"}));
}

TEST_F(ProjectFileTest, TheChecksStopAtTheFirstThatFails) {
    using enum CheckOutcome;
    ZephlinContext record{};
    const ProjectFileRead missing = readProjectFile(record, (folder / "none.kdx").string());
    EXPECT_EQ(missing.result(), ZEPHLIN_RESULT_OPEN_FILE_ERROR);
    EXPECT_EQ(missing.images, 0);
    EXPECT_EQ(outcomes(missing), (std::vector{Fail, NotReached, NotReached, NotReached, NotReached,
                                              NotReached, NotReached}));

    // A byte of the code image changed: the footer holds, its image checksum
    // does not.
    std::fstream damage(project, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(10);
    damage.put('\0');
    damage.close();
    const ProjectFileRead damaged = readProjectFile(record, project.string());
    EXPECT_EQ(damaged.result(), ZEPHLIN_RESULT_KDX_BUFFER_CHECKSUM_ERROR);
    EXPECT_FALSE(damaged.passed());
    EXPECT_EQ(outcomes(damaged),
              (std::vector{Pass, Pass, Pass, Fail, NotReached, NotReached, NotReached}));
}

TEST_F(ProjectFileTest, AProjectRestoresItsPartAndBuffersWithItsLabel) {
    workspace->selectPart(kIspAreaPart);
    const LoadFileResult loaded =
        loadFileChoosingArea(*workspace, project.string(), kSecondPage, [] {
            ADD_FAILURE() << "a project asks for no area";
            return std::optional<Placement>{};
        });
    ASSERT_TRUE(loaded.passed());
    EXPECT_TRUE(loaded.project);
    EXPECT_EQ(workspace->record().chipIndex, kIspInMainPart);
    EXPECT_EQ(loaded.label, wide(project.string()) + L" (code.bin)");
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(100, 0x3C));
    EXPECT_EQ(buffer().loadRecord(kMainPage).state, LoadState::SingleFile);
    EXPECT_TRUE(buffer().loadRecord(kMainPage).filePath.empty());

    // Its page has no file of its own to reload: the log says so.
    const LoadFileResult reloaded = reloadFile(*workspace, kMainPage);
    EXPECT_EQ(reloaded.result, 0);
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(100, 0x3C));
    EXPECT_NE(log().find(L" - Auto Reload =>No file to reload\n"), std::wstring::npos);
}

} // namespace
} // namespace zephlin
