#include "buffer/core/load_file_command.h"

#include "buffer/core/code_file_load.h"
#include "buffer/core/project_file_read.h"
#include "common/text_field.h"
#include "shell/core/control_ids.h"
#include "shell/core/message_table.h"
#include "shell/core/timed_entry.h"
#include "shell/core/ui_texts.h"

#include "support/utf8.h"

#include <filesystem>
#include <memory>

namespace zephlin {
namespace {

constexpr TextPair kNoFileToReload{L"No file to reload", L"没有可重载的文件"};

// The record as it was before a project load, put back unless the load is
// kept: LoadKDXFooter stops at its first failing check with the fields before
// it already written (chip index, sizes, option settings), and a load that
// fails must leave the record, like the buffers, as it was.
class RecordRollback {
public:
    explicit RecordRollback(ZephlinContext& record)
        : record_(record), before_(std::make_unique<ZephlinContext>(record)) {}
    RecordRollback(const RecordRollback&) = delete;
    RecordRollback& operator=(const RecordRollback&) = delete;
    ~RecordRollback() {
        if (before_) {
            record_ = *before_;
        }
    }
    void keep() { before_.reset(); }

private:
    ZephlinContext& record_;
    std::unique_ptr<ZephlinContext> before_;
};

LoadFileResult loadProject(Workspace& workspace, const std::string& path) {
    ZephlinContext& record = workspace.record();
    RecordRollback rollback(record);
    const ProjectFileRead read = readProjectFile(record, path);
    if (!read.passed()) {
        return {read.result(), {}, {}, true};
    }
    const std::wstring codeFileName{textOfField(record.codeFileName, ZEPHLIN_PATH_CAPACITY)};
    rollback.keep();
    workspace.restoreProjectPart();
    CodeBuffer& buffer = workspace.buffer();
    buffer.setArea(kMainPage, read.code);
    buffer.loadRecord(kMainPage).state = LoadState::SingleFile;
    if (!read.data.empty() && buffer.setArea(kSecondPage, read.data)) {
        buffer.loadRecord(kSecondPage).state = LoadState::SingleFile;
    }
    return {ZEPHLIN_RESULT_PASS, {}, read.fullPath + L" (" + codeFileName + L")", true};
}

// The record names the main page's code file; a project saved later carries it.
void nameCodeFile(Workspace& workspace, int page, const std::wstring& path) {
    if (page == kMainPage) {
        copyTextField(workspace.record().codeFileName, ZEPHLIN_PATH_CAPACITY, fileNameOf(path));
    }
}

LoadFileResult loadCode(Workspace& workspace, const std::string& fullPath, int page,
                        LoadForm form) {
    const CodeFileLoad loaded = loadCodeFileFromDisk(workspace.buffer(), page, fullPath, form);
    if (loaded.result == ZEPHLIN_RESULT_PASS) {
        nameCodeFile(workspace, page, utf8::toWide(fullPath));
    }
    return {loaded.result, loaded.damaged, loaded.label, false};
}

void finishEntry(TimedEntry& entry, const LoadFileResult& result, Language language) {
    if (result.damaged) {
        entry.finish(hexRecordErrorText(*result.damaged, language), result.result);
    } else {
        entry.finish(result.result);
    }
}

} // namespace

std::wstring hexRecordErrorText(const hex::DamagedRecord& damaged, Language language) {
    const std::wstring line = std::to_wstring(damaged.line);
    return language == Language::Chinese ? L"HEX记录错误 (第" + line + L"行)"
                                         : L"HEX record error (line " + line + L")";
}

LoadFileResult loadFileChoosingArea(Workspace& workspace, const std::string& path, int page,
                                    const AreaChoice& chooseArea) {
    TimedEntry entry(workspace, ids::kLoadFile);
    LoadFileResult result;
    if (codeFileKind(upperExtension(utf8::toWide(path))) == CodeFileKind::Project) {
        result = loadProject(workspace, path);
    } else {
        const std::optional<Placement> placement = chooseArea();
        if (!placement) {
            entry.finish(outcomeText(ZEPHLIN_RESULT_CANCELLED));
            return {};
        }
        CodeBuffer& buffer = workspace.buffer();
        buffer.setLoadAddress(placement->loadAddress);
        buffer.setClearBufferOption(placement->clearBuffer);
        buffer.loadRecord(page).fillMode = placement->fill;
        result =
            loadCode(workspace, std::filesystem::absolute(path).string(), page, LoadForm::Normal);
    }
    finishEntry(entry, result, workspace.language());
    return result;
}

LoadFileResult loadFile(Workspace& workspace, const std::string& path, int page,
                        Placement placement) {
    return loadFileChoosingArea(workspace, path, page, [placement] { return placement; });
}

LoadFileResult reloadFile(Workspace& workspace, int page) {
    TimedEntry entry(workspace, texts::kAutoReload);
    const std::wstring& path = workspace.buffer().loadRecord(page).filePath;
    if (path.empty()) {
        entry.finish(kNoFileToReload);
        return {};
    }
    LoadFileResult result = loadCode(workspace, utf8::fromWide(path), page, LoadForm::Reload);
    finishEntry(entry, result, workspace.language());
    return result;
}

} // namespace zephlin
