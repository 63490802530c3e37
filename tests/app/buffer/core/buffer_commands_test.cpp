// Load File, its reload form, Save Buffer and Insert ISP-code over a
// workspace on the simulated writer: their log entries, the pages' labels and
// load states, and that a failure leaves everything as it was.
#include "buffer/core/code_file_io.h"
#include "buffer/core/code_file_load.h"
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
#include <functional>
#include <ostream>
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
    // Save KDX of the workspace as it is, into the test's folder.
    std::string saveProject(const char* name) {
        SavePathServices answer{wide((folder / name).string())};
        ZephlinHostServices services{};
        services.structSize = sizeof services;
        services.userData = &answer;
        services.chooseSaveFile = &SavePathServices::choose;
        ZephlinSetHostServices(&services);
        const uint16_t saved = workspace->run(*makeSaveKdx(*workspace));
        ZephlinSetHostServices(nullptr);
        EXPECT_EQ(saved, ZEPHLIN_RESULT_PASS);
        return (folder / name).string();
    }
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

TEST_F(BufferCommandsTest, AReloadWaitsForTheFileToChangeAgain) {
    const std::string path = file("code.bin", std::string(8, '\x01'));
    ASSERT_TRUE(loadFile(*workspace, path, kMainPage, Placement{}).passed());
    const LoadRecord& record = buffer().loadRecord(kMainPage);
    EXPECT_FALSE(fileChangedSinceLoad(record));
    file("code.bin", std::string(8, '\x02'));
    EXPECT_TRUE(fileChangedSinceLoad(record));
    ASSERT_TRUE(reloadFile(*workspace, kMainPage).passed());
    EXPECT_FALSE(fileChangedSinceLoad(record));

    // A reload that fails has seen the file too: the next one waits for the
    // file to come back rather than failing at every activation.
    fs::remove(path);
    EXPECT_TRUE(fileChangedSinceLoad(record));
    EXPECT_EQ(reloadFile(*workspace, kMainPage).result, ZEPHLIN_RESULT_OPEN_FILE_ERROR);
    EXPECT_FALSE(fileChangedSinceLoad(record));
    file("code.bin", std::string(8, '\x03'));
    EXPECT_TRUE(fileChangedSinceLoad(record));
}

TEST_F(BufferCommandsTest, NamesThatAreNotUtf8AreKeptByteForByte) {
    const std::string path = file("code\xFF.bin", std::string(16, '\x01'));
    const LoadFileResult loaded = loadFile(*workspace, path, kMainPage, Placement{});
    ASSERT_TRUE(loaded.passed());
    EXPECT_EQ(loaded.label, wide(path));
    EXPECT_STREQ(workspace->record().codeFileName, L"code\xDCFF.bin");
    file("code\xFF.bin", std::string(16, '\x02'));
    ASSERT_TRUE(reloadFile(*workspace, kMainPage).passed());
    EXPECT_EQ(buffer().readArea(kMainPage), Bytes(16, 0x02));

    const std::string isp = file("boot\xFE.hex", dataRecord(0, Bytes(64, 0x5A)) + endOfFile());
    chooseUserIsp(workspace->record(), wide(isp));
    ASSERT_EQ(workspace->run(*makeInsertIsp(*workspace, kMainPage)), ZEPHLIN_RESULT_PASS);
    EXPECT_STREQ(workspace->record().ispCodeName, L"boot\xDCFE.hex");
    EXPECT_EQ(ispLoadLabel(*workspace, kMainPage), L"boot\xDCFE.hex (Mixed file)");

    const fs::path saved = folder / "saved\xFF.bin";
    EXPECT_TRUE(saveBuffer(*workspace, kMainPage, saved.string()));
    EXPECT_EQ(readWholeFile(saved, 1u << 20).bytes, buffer().readArea(kMainPage));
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

struct ProjectFileTest : BufferCommandsTest {
    fs::path project;

    // project.kdx of 100 bytes 0x3C from code.bin, on the fixture's part.
    void SetUp() override {
        BufferCommandsTest::SetUp();
        const std::string code = file("code.bin", std::string(100, '\x3C'));
        ASSERT_TRUE(loadFile(*workspace, code, kMainPage, Placement{}).passed());
        project = saveProject("project.kdx");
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

// A saved project file, changed the way a damaged file or one made by
// another tool differs; reseal() stores the footer checksum of the changed
// footer, so that the reader gets past that check to the changed field.
class ProjectFileBytes {
public:
    explicit ProjectFileBytes(const std::string& path)
        : path_(path), bytes_(readWholeFile(path, 1u << 20).bytes) {
        footer_ = bytes_.size() - ((std::size_t{bytes_[bytes_.size() - 2]} << 8) | bytes_.back());
    }
    uint8_t& body(std::size_t offset) { return bytes_.at(offset); }
    uint8_t& fromFooterEnd(std::size_t distance) { return bytes_.at(bytes_.size() - distance); }
    // Offsets from the footer's start: the code file name's length L at 16,
    // then the name, code size and checksum, the data fields (none in a
    // version 0x0300 footer), the chip ID, the option block's length E and
    // the block, whose customer ID lies 12 bytes before its end.
    std::size_t chipIdAt() {
        const bool dataFields = fromFooterEnd(9) != 0x03 || fromFooterEnd(8) != 0x00;
        return 17 + footer(16) + 6 + (dataFields ? 6 : 0);
    }
    std::size_t customerIdAt() { return chipIdAt() + 4 + footer(chipIdAt() + 3) - 12; }
    uint8_t& footer(std::size_t offset) { return bytes_.at(footer_ + offset); }
    void reseal() {
        fromFooterEnd(4) = 0;
        fromFooterEnd(3) = 0;
        unsigned sum = 0;
        for (std::size_t i = footer_; i < bytes_.size(); ++i) {
            sum += bytes_[i];
        }
        fromFooterEnd(4) = static_cast<uint8_t>(sum >> 8);
        fromFooterEnd(3) = static_cast<uint8_t>(sum);
    }
    std::string writeAs(const std::string& name) const {
        std::string path = (fs::path(path_).parent_path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes_.data()),
                   static_cast<std::streamsize>(bytes_.size()));
        return path;
    }

private:
    std::string path_;
    Bytes bytes_;
    std::size_t footer_ = 0;
};

// What a project load writes into the record.
struct RecordFields {
    int32_t chipIndex;
    std::vector<uint32_t> selectSettings;
    std::vector<uint32_t> checkSettings;
    uint16_t stepFlags;
    uint32_t codeSize;
    uint32_t dataSize;
    std::wstring projectFile;
    std::wstring codeFileName;
    std::wstring ispCodeName;
    bool operator==(const RecordFields&) const = default;
    friend void PrintTo(const RecordFields& fields, std::ostream* out) {
        *out << "chip index " << fields.chipIndex << ", step flags " << fields.stepFlags
             << ", sizes " << fields.codeSize << '/' << fields.dataSize << ", project file "
             << utf8::fromWide(fields.projectFile) << ", code file "
             << utf8::fromWide(fields.codeFileName);
    }
};

RecordFields fieldsOf(const ZephlinContext& record) {
    return {record.chipIndex,
            {std::begin(record.selectSettings), std::end(record.selectSettings)},
            {std::begin(record.checkSettings), std::end(record.checkSettings)},
            record.stepFlags,
            record.codeSize,
            record.dataSize,
            record.projectFile,
            record.codeFileName,
            record.ispCodeName};
}

TEST_F(BufferCommandsTest, AProjectThatFailsToLoadLeavesTheRecordAndBothPagesAsTheyWere) {
    ASSERT_TRUE(
        loadFile(*workspace, file("saved.bin", std::string(100, '\x3C')), kMainPage, Placement{})
            .passed());
    const ProjectFileBytes saved(saveProject("saved.kdx"));

    // Another part, both pages loaded, settings of the user's own.
    workspace->selectPart(kIspAreaPart);
    ASSERT_TRUE(
        loadFile(*workspace, file("main.bin", std::string(40, '\x11')), kMainPage, Placement{})
            .passed());
    ASSERT_TRUE(
        loadFile(*workspace, file("second.bin", std::string(24, '\x22')), kSecondPage, Placement{})
            .passed());
    ZephlinContext& record = workspace->record();
    record.selectSettings[1] = 3;
    record.checkSettings[2] = 1;
    record.stepFlags = ZEPHLIN_STEP_ERASE | ZEPHLIN_STEP_PROGRAM;
    const RecordFields before = fieldsOf(record);
    const Bytes mainBefore = buffer().readArea(kMainPage);
    const Bytes secondBefore = buffer().readArea(kSecondPage);

    struct Damage {
        const char* name;
        std::function<void(ProjectFileBytes&)> apply;
        uint16_t result;
        const wchar_t* outcome;
    };
    const Damage damages[] = {
        {"unknown-part.kdx",
         [](ProjectFileBytes& project) {
             project.footer(project.chipIdAt()) = 0xFF;
             project.footer(project.chipIdAt() + 1) = 0xFF;
             project.reseal();
         },
         ZEPHLIN_RESULT_KDX_PART_NOT_SUPPORTED, L"KDX PartNo not support !"},
        {"customer.kdx",
         [](ProjectFileBytes& project) {
             project.footer(project.customerIdAt()) = 0x06;
             project.reseal();
         },
         ZEPHLIN_RESULT_KDX_CUSTOMER_ID_ERROR, L"Fail"},
        {"tool.kdx",
         [](ProjectFileBytes& project) {
             project.fromFooterEnd(5) = 0x11;
             project.reseal();
         },
         ZEPHLIN_RESULT_KDX_TOOL_ID_ERROR, L"KDX file tool ID error"},
        {"footer.kdx", [](ProjectFileBytes& project) { project.footer(20) ^= 0x01; },
         ZEPHLIN_RESULT_KDX_FILE_CHECKSUM_ERROR, L"KDX file checksum error"},
        {"body.kdx", [](ProjectFileBytes& project) { project.body(7) ^= 0x01; },
         ZEPHLIN_RESULT_KDX_BUFFER_CHECKSUM_ERROR, L"KDX buffer checksum error"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ProjectFileBytes changed = saved;
        damage.apply(changed);
        const std::size_t logged = workspace.log().size();
        const LoadFileResult refused =
            loadFile(*workspace, changed.writeAs(damage.name), kMainPage, Placement{});
        EXPECT_EQ(refused.result, damage.result);
        EXPECT_EQ(withoutTimes(workspace.log().substr(logged)).substr(6),
                  std::wstring(L"Load File =>") + damage.outcome + L"\n");
        EXPECT_EQ(fieldsOf(record), before);
        EXPECT_EQ(&workspace->part(), &workspace->catalogue().part(kIspAreaPart));
        EXPECT_EQ(buffer().readArea(kMainPage), mainBefore);
        EXPECT_EQ(buffer().readArea(kSecondPage), secondBefore);
        EXPECT_EQ(buffer().loadRecord(kMainPage).filePath, wide((folder / "main.bin").string()));
        EXPECT_EQ(buffer().loadRecord(kSecondPage).state, LoadState::SingleFile);
    }
}

} // namespace
} // namespace zephlin
