// The main window's buffer buttons (Load File, Save Buffer, Insert
// ISP-code), Auto Reload and the file named at start, with their dialogs
// answered as an operator answers them, on the simulated writer.
#pragma once

#include "shell/widgets/main_window.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace zephlin {

class BufferButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadFileThroughItsDialogsFillsThePageAndEnablesTheButtons();
    void cancellingSelectAreaLogsCancelAndKeepsThePage();
    void aDamagedHexFileLogsItsLineAndKeepsThePage();
    void aFileNamedAtStartLoadsWithoutQuestions();
    void saveBufferWritesThePageToTheChosenFile();
    void insertIspCodeShowsTheBuiltInCodeAndTheRaisedSettings();
    void tickingAutoReloadReloadsTheChangedFileAtOnce();
    void aDroppedFileLoadsThroughSelectArea();
    void saveKdxRemembersItsFolderOnlyAfterASave();
    void aNameThatIsNotUtf8IsLoadedAndSavedUnderThatName();
    void aFileRewrittenWhileAutoReloadIsTickedIsReloaded();
    void activatingTheWindowReloadsAChangedFileOnce();
    void theWindowsOwnDialogsClosingReloadNothing();

private:
    std::unique_ptr<CZephlin_APDlg> openWindow();
    // Shown and active, as the operator's window is.
    std::unique_ptr<CZephlin_APDlg> openActiveWindow();
    QString file(const QString& name, const QByteArray& bytes) const;
    QString storedSaveKdxFolder() const;

    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace zephlin
