// The main window's buffer buttons (Load File, Save Buffer, Insert ISP-code),
// Auto Reload with its watch on the loaded file, and files given on the
// command line or dropped on the window.
#include "shell/widgets/main_window.h"

#include "buffer/core/code_file_load.h"
#include "buffer/core/insert_isp_command.h"
#include "buffer/core/load_file_command.h"
#include "buffer/core/save_buffer_command.h"
#include "buffer/widgets/buffer_page.h"
#include "buffer/widgets/code_file_dialogs.h"
#include "buffer/widgets/insert_isp_dlg.h"
#include "common/widgets/qt_path.h"
#include "shell/core/control_ids.h"
#include "shell/core/message_table.h"
#include "shell/core/timed_entry.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemWatcher>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace zephlin {
namespace {

// A rebuild replaces a file in several steps; the reload waits for the last.
constexpr int kSettleMilliseconds = 200;

// The one local file a drag carries, or an empty text.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    return localFileOfUrl(data->urls().constFirst());
}

} // namespace

void CZephlin_APDlg::wireBufferButtons() {
    wireButton(ids::kLoadFile, [this] { loadFileClicked(); });
    wireButton(ids::kSaveBuffer, [this] { saveBufferClicked(); });
    wireButton(ids::kInsertIspCode, [this] { insertIspClicked(); });

    fileWatcher_ = new QFileSystemWatcher(this);
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setObjectName(QStringLiteral("reloadSettling"));
    reloadTimer_->setSingleShot(true);
    connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this,
            [this] { reloadTimer_->start(kSettleMilliseconds); });
    connect(reloadTimer_, &QTimer::timeout, this, [this] {
        // While the window is inactive its activation reloads.
        if (isActiveWindow()) {
            reloadWhenDue();
        }
    });
    setAcceptDrops(true);
}

void CZephlin_APDlg::loadFileClicked() {
    const std::optional<QString> path = chooseFileToLoad(
        this, workspace_->language(), qtPathOfWide(folders_.get(DialogFolder::LoadFile)));
    if (path) {
        loadFileNamed(*path, true);
    }
}

void CZephlin_APDlg::loadFileNamed(const QString& path, bool askArea) {
    folders_.set(DialogFolder::LoadFile, widePathOf(folderOfPath(path)));
    const int page = currentPage_;
    // Without the question, what Select Area proposes on a fresh page:
    // address 0, the buffer cleared, nothing filled.
    const auto chooseArea = [this, askArea]() -> std::optional<Placement> {
        if (!askArea) {
            return Placement{};
        }
        if (!selectLoadArea()) {
            return std::nullopt;
        }
        const CodeBuffer& buffer = workspace_->buffer();
        return Placement{buffer.loadAddress(), buffer.loadRecord(currentPage_).fillMode,
                         buffer.clearBufferOption()};
    };
    showLoad(loadFileChoosingArea(*workspace_, fileSystemPathOf(path), page, chooseArea), page);
}

void CZephlin_APDlg::loadFileAtStart(const QString& path) {
    runExclusive([this, path] { loadFileNamed(path, false); });
}

void CZephlin_APDlg::showLoad(const LoadFileResult& result, int page) {
    // A load that did not pass changed nothing the window shows.
    if (!result.passed()) {
        return;
    }
    const int shown = result.project ? kMainPage : page;
    pages_.at(static_cast<std::size_t>(shown))->setFilePath(result.label);
    refreshPageInformation(shown);
    if (result.project && workspace_->buffer().loadRecord(kSecondPage).loaded()) {
        refreshPageInformation(kSecondPage);
    }
    applyButtonStates(buttonsAfterLoad(workspace_->part()));
    watchCurrentFile();
}

void CZephlin_APDlg::saveBufferClicked() {
    const std::optional<QString> path = chooseBufferFileToSave(
        this, workspace_->language(), qtPathOfWide(folders_.get(DialogFolder::SaveBuffer)));
    if (!path) {
        return;
    }
    folders_.set(DialogFolder::SaveBuffer, widePathOf(folderOfPath(*path)));
    saveBuffer(*workspace_, currentPage_, fileSystemPathOf(*path));
}

void CZephlin_APDlg::insertIspClicked() {
    Workspace& ws = *workspace_;
    const int page = ispTargetPage(ws.part().chipType);
    LoadRecord& load = ws.buffer().loadRecord(page);
    CInsertISPDlg dialog(ws.part().chipType, load.fillMode, ws.language(),
                         qtPathOfWide(folders_.get(DialogFolder::InsertIsp)), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    folders_.set(DialogFolder::InsertIsp, widePathOf(dialog.ispFolder()));
    if (!accepted) {
        TimedEntry(ws, ids::kInsertIspCode).finish(outcomeText(ZEPHLIN_RESULT_CANCELLED));
        return;
    }
    const InsertIspModel::Result choice = dialog.choice();
    if (choice.builtIn) {
        chooseBuiltInIsp(ws.record());
    } else {
        chooseUserIsp(ws.record(), choice.userFile);
    }
    load.fillMode = choice.fillMode;
    if (ws.run(*makeInsertIsp(ws, page)) != ZEPHLIN_RESULT_PASS) {
        return;
    }
    pages_.at(static_cast<std::size_t>(page))->setFilePath(ispLoadLabel(ws, page));
    refreshPageInformation(page);
    applyButtonStates(buttonsAfterLoad(ws.part()));
}

void CZephlin_APDlg::onAutoReloadClicked(bool ticked) {
    if (busy()) {
        autoReload_->setChecked(!ticked);
        return;
    }
    const bool reloadNow =
        editModes_.setAutoReload(ticked, workspace_->buffer().loadRecord(currentPage_).state);
    modifyBuffer_->setEnabled(editModes_.modifyBoxEnabled());
    watchCurrentFile();
    if (reloadNow) {
        runExclusive([this] { reloadCurrentPage(); });
    }
}

void CZephlin_APDlg::reloadWhenDue() {
    // Not inside another action (its dialogs activate the window as they
    // close), only for a page that holds loaded files, and only when the file
    // changed since it was read: an activation that reaches the window after
    // one of its own dialogs closed, or one queued before a load, finds the
    // file as it was and adds no entry.
    const LoadRecord& record = workspace_->buffer().loadRecord(currentPage_);
    if (actionDepth_ != 0 || busy() || editModes_.reloadInProgress() ||
        !editModes_.reloadsOnActivate(record.state) || !fileChangedSinceLoad(record)) {
        return;
    }
    runExclusive([this] { reloadCurrentPage(); });
}

void CZephlin_APDlg::reloadCurrentPage() {
    const int page = currentPage_;
    editModes_.setReloadInProgress(true);
    const LoadFileResult result = reloadFile(*workspace_, page);
    editModes_.setReloadInProgress(false);
    showLoad(result, page);
    watchCurrentFile();
}

void CZephlin_APDlg::watchCurrentFile() {
    if (fileWatcher_ == nullptr) {
        return; // the tabs choose their first page while the window is built
    }
    if (!fileWatcher_->files().isEmpty()) {
        fileWatcher_->removePaths(fileWatcher_->files());
    }
    const std::wstring& path = workspace_->buffer().loadRecord(currentPage_).filePath;
    // A file replaced by a rename is a new file: it is watched again here
    // after every reload.
    if (editModes_.autoReload() && !path.empty()) {
        fileWatcher_->addPath(qtPathOfWide(path));
    }
}

void CZephlin_APDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        QMetaObject::invokeMethod(this, "reloadWhenDue", Qt::QueuedConnection);
    }
}

void CZephlin_APDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy() && !droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CZephlin_APDlg::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    droppedFile_ = path;
    QMetaObject::invokeMethod(this, "loadDroppedFile", Qt::QueuedConnection);
}

void CZephlin_APDlg::loadDroppedFile() {
    const QString path = std::exchange(droppedFile_, QString());
    runExclusive([this, &path] { loadFileNamed(path, true); });
}

} // namespace zephlin
