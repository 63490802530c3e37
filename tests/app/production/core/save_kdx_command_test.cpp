#include "production/core/project_export_command.h"

#include "production/core/customer_string.h"

#include "common/text_field.h"

#include "tests/support/test_workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace zephlin {
namespace {

// The host's save dialog: answers with a path or cancels, and remembers
// what it was asked.
struct SaveDialog {
    std::optional<std::wstring> answer;
    int shown = 0;
    std::wstring startFolder;

    static int32_t choose(void* userData, const ZephlinSaveFileRequest* request, wchar_t* path,
                          size_t capacity) {
        auto& dialog = *static_cast<SaveDialog*>(userData);
        ++dialog.shown;
        dialog.startFolder = request->startFolder;
        if (!dialog.answer || dialog.answer->size() >= capacity) {
            return 0;
        }
        const std::wstring& answer = *dialog.answer;
        std::copy(answer.begin(), answer.end(), path);
        path[answer.size()] = L'\0';
        return 1;
    }
};

std::vector<uint8_t> pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return bytes;
}

struct SaveKdxTest : ::testing::Test {
    testing::TestWorkspace workspace;
    SaveDialog dialog;
    std::filesystem::path folder;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zephlin-save-kdx-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        const ZephlinHostServices services{sizeof(ZephlinHostServices), &dialog, nullptr, nullptr,
                                           SaveDialog::choose};
        ASSERT_EQ(ZephlinSetHostServices(&services), 1);
    }
    void TearDown() override {
        ZephlinSetHostServices(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The first part that saves projects and matches the predicate.
    template <typename Match> void selectPartWhere(Match match) {
        const PartCatalogue& catalogue = workspace->catalogue();
        for (int32_t i = 0; i < catalogue.count(); ++i) {
            if (match(catalogue.part(i))) {
                workspace->selectPart(i);
                return;
            }
        }
        FAIL() << "no such part in the catalogue";
    }
    void load(int page, std::size_t size) {
        ASSERT_TRUE(workspace->buffer().setArea(page, pattern(size)));
        workspace->buffer().loadRecord(page).state = LoadState::SingleFile;
    }
    std::wstring answerIn(const char* name) {
        dialog.answer = (folder / name).wstring();
        return *dialog.answer;
    }
    uint16_t save(SaveKdxSteps steps = {}) {
        return workspace->run(*makeSaveKdx(*workspace, std::move(steps)));
    }
    // The footer of a saved project, read back as zephlin kdx-info does.
    ZephlinContext footerOf(const std::wstring& path) {
        ZephlinContext read{};
        uint16_t word = 0;
        read.result = &word;
        copyTextField(read.projectFile, ZEPHLIN_PATH_CAPACITY, path);
        EXPECT_EQ(LoadKDXFooter(&read), ZEPHLIN_RESULT_PASS);
        return read;
    }
};

TEST_F(SaveKdxTest, EmptyBuffersAreRefusedWithoutAskingForAFile) {
    workspace->selectPart(0);
    EXPECT_EQ(save(), ZEPHLIN_RESULT_FAIL);
    EXPECT_NE(workspace.log().find(L" - Save KDX =>"), std::wstring::npos);
    EXPECT_NE(workspace.log().find(L"Buffer is empty"), std::wstring::npos);
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(SaveKdxTest, APartWithoutSecondAreaSavesTheCodeAndNoData) {
    selectPartWhere([](const ZephlinBodyInfo& part) { return part.secondAreaSize == 0; });
    load(kMainPage, 1000);
    const std::wstring path = answerIn("plain.kdx");
    int afterSave = 0;
    SaveKdxSteps steps;
    steps.projectFolder = L"/nowhere/";
    steps.afterSave = [&](const ZephlinContext& saved) {
        ++afterSave;
        EXPECT_EQ(textOfField(saved.projectFolder, ZEPHLIN_PATH_CAPACITY), folder.wstring() + L"/");
        EXPECT_EQ(textOfField(saved.projectFile, ZEPHLIN_PATH_CAPACITY), L"plain.kdx");
        EXPECT_EQ(workspace.log().find(L"Pass"), std::wstring::npos); // before the outcome
    };

    ASSERT_EQ(save(steps), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(afterSave, 1);
    EXPECT_EQ(dialog.startFolder, L"/nowhere/");
    EXPECT_NE(workspace.log().find(L"Pass"), std::wstring::npos);
    // The in-sequence flag is set only around the call.
    EXPECT_EQ(workspace->record().stepFlags & ZEPHLIN_STEP_IN_SEQUENCE, 0);
    const ZephlinContext footer = footerOf(path);
    EXPECT_EQ(footer.codeSize, 1000u);
    EXPECT_EQ(footer.dataSize, 0u);
}

TEST_F(SaveKdxTest, OnlyTheSecondAreaLoadedStillSaves) {
    selectPartWhere([](const ZephlinBodyInfo& part) { return part.secondAreaSize != 0; });
    load(kSecondPage, 512);
    const std::wstring path = answerIn("data-only.kdx");
    ASSERT_EQ(save(), ZEPHLIN_RESULT_PASS);
    const ZephlinContext footer = footerOf(path);
    EXPECT_EQ(footer.codeSize, workspace->buffer().length(kMainPage));
    EXPECT_EQ(footer.dataSize, 512u);
}

TEST_F(SaveKdxTest, ACancelledSaveDialogLogsCancelAndSkipsTheFollowUp) {
    workspace->selectPart(0);
    load(kMainPage, 64);
    dialog.answer.reset();
    bool followed = false;
    SaveKdxSteps steps;
    steps.afterSave = [&](const ZephlinContext&) { followed = true; };
    EXPECT_EQ(save(steps), ZEPHLIN_RESULT_CANCELLED);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FALSE(followed);
    EXPECT_NE(workspace.log().find(L"Cancel"), std::wstring::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// No part of the catalogue takes customer data today; the test gives the
// selected part the flag for its own duration.
class CustomerDataFlagScope {
public:
    explicit CustomerDataFlagScope(const ZephlinBodyInfo& part)
        : part_(const_cast<ZephlinBodyInfo&>(part)), kept_(part.customerDataFlag) {
        part_.customerDataFlag = 1;
    }
    ~CustomerDataFlagScope() { part_.customerDataFlag = kept_; }
    CustomerDataFlagScope(const CustomerDataFlagScope&) = delete;
    CustomerDataFlagScope& operator=(const CustomerDataFlagScope&) = delete;

private:
    ZephlinBodyInfo& part_;
    uint32_t kept_;
};

TEST_F(SaveKdxTest, TheCustomerStringDialogDecidesWhetherTheSaveGoesOn) {
    workspace->selectPart(0);
    const CustomerDataFlagScope customerData(workspace->part());
    load(kMainPage, 256);
    const std::wstring path = answerIn("customer.kdx");
    bool confirm = false;
    int asked = 0;
    SaveKdxSteps steps;
    steps.confirmCustomerString = [&] {
        ++asked;
        storeCustomerString(workspace->record(), "LOT-42");
        return confirm;
    };

    EXPECT_EQ(save(steps), ZEPHLIN_RESULT_FAIL);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_NE(workspace.log().find(L"Cancel"), std::wstring::npos);

    confirm = true;
    ASSERT_EQ(save(steps), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(customerStringText(footerOf(path)), L"LOT-42");
}

TEST_F(SaveKdxTest, APartWithoutCustomerDataIsNotAskedForOne) {
    selectPartWhere([](const ZephlinBodyInfo& part) { return part.customerDataFlag != 1; });
    load(kMainPage, 16);
    answerIn("no-customer.kdx");
    int asked = 0;
    SaveKdxSteps steps;
    steps.confirmCustomerString = [&] {
        ++asked;
        return false;
    };
    EXPECT_EQ(save(steps), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(asked, 0);
}

} // namespace
} // namespace zephlin
