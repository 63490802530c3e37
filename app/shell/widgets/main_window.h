// The main window: the whole user interface of the program. It renders its
// workspace (the one operation context record, the part, the code buffer, the
// option panel, the log) and forwards the user's actions to it: the part
// lists by series, the two buffer pages, the option panel and the log.
#pragma once

#include "buffer/core/buffer_edit_modes.h"
#include "buffer/core/load_file_command.h"
#include "common/text_pair.h"
#include "shell/core/button_rules.h"
#include "shell/core/device_commands.h"
#include "shell/core/shell_settings.h"
#include "shell/core/workspace.h"

#include "Zephlin_DLL.h"

#include <QDialog>
#include <QString>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QTimer;
class QProgressBar;
class QTabWidget;

namespace zephlin {

class CBufferPageDlg;
class DialogUnitPlacer;
class LogPanel;
class OperationLog;
class OptionPanelView;
class PostedNotifications;
class ProductionRecordEntry;
class WindowRunnerHost;

struct MainWindowOptions {
    // The program's folder, where a portable Setting.ini is kept.
    std::filesystem::path programFolder;
    // The user's configuration folder, where Setting.ini lives unless the
    // program folder holds a portable one (ShellSettings::locate); empty:
    // the program folder, always.
    std::filesystem::path userConfigFolder;
    // "--engineer": the Engineer button is shown and opens the sheets of
    // Engineer.ini in the current folder.
    bool engineerMode = false;
    // How long an update check waits for the server.
    std::chrono::milliseconds updateTimeLimit{5000};
};

class CZephlin_APDlg : public QDialog {
    Q_OBJECT

public:
    explicit CZephlin_APDlg(const MainWindowOptions& options, QWidget* parent = nullptr);
    ~CZephlin_APDlg() override;

    // The workspace the window renders: the record, the catalogue and the
    // selected part, the buffers, the option panel, the log and the runner.
    Workspace& workspace() { return *workspace_; }
    CBufferPageDlg& page(int page) const { return *pages_.at(static_cast<std::size_t>(page)); }
    int currentPage() const { return currentPage_; }
    bool secondPagePresent() const;
    LastFolders& lastFolders() { return folders_; }
    const BufferEditModes& editModes() const { return editModes_; }

    // Shows Buffer Size, Buffer Checksum and Chip Checksum of a page from its
    // current bytes (after a load, a dump or an ISP insertion).
    void refreshPageInformation(int page);

    // The Select Area dialog over the current page: on OK the load address,
    // the clear-buffer option and the page's fill mode take its choice.
    // False when the user cancelled.
    bool selectLoadArea();

    // The language entries of the window menu (commands 32 and 48): stores
    // the choice in Setting.ini at once and switches the texts.
    void chooseLanguage(int menuCommand);
    void switchLanguage(Language language);

    // Whether a command or the Auto sequence is running: then no other
    // command starts and the user's changes do not reach the workspace.
    bool busy() const { return workspace_->busy(); }
    // Runs an action of the window unless one is running; a close the user
    // asked for during it is carried out when it ends. Every button handler
    // runs through here.
    void runExclusive(const std::function<void()>& action);
    // The menu entry "Production record…".
    ProductionRecordEntry& productionRecordEntry() const { return *recordEntry_; }
    // The update entry of the window menu (command 16): the update and About
    // dialog, modal.
    void openAboutDialog();
    // The Engineer button: another modeless Engineer window on each click.
    void openEngineerWindow();

    // Load File of a file named on the command line: as the button, without
    // the file dialog and without Select Area (address 0, buffer cleared).
    void loadFileAtStart(const QString& path);

public slots:
    // The cancel path (close box, Escape): stores the part and the folders.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Activation reloads the current page while Auto Reload is ticked and its
    // file changed on disk.
    void changeEvent(QEvent* event) override;
    // A file dropped on the window is loaded as Load File would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls(const DialogUnitPlacer& placer);
    void buildButtons(QWidget* client, const DialogUnitPlacer& placer);
    void buildBufferArea(QWidget* client, const DialogUnitPlacer& placer);
    void buildMenu();
    void startUp();
    // The buttons' handlers.
    void wireDeviceButtons();
    void wireButton(int id, std::function<void()> handler);
    void runCommand(const std::function<std::unique_ptr<Command>()>& make);
    // Outside the Auto sequence the device commands act on the selected tab.
    Areas selectedAreas() const;
    void dumpTarget();
    // Dump Target's rendering: page information, tab 0, the buttons.
    void showDump();
    // Save KDX with the customer string dialog, the request-form question
    // and the form; the remembered folder follows a successful save.
    void saveKdx();
    void openAutoDialog();
    // Program, Verify and the Auto sequence: a chip's operations, recorded
    // while a production record is chosen.
    void runChip(const std::string& command, const std::function<bool()>& operations);
    // Load File, Save Buffer, Insert ISP-code and Auto Reload
    // (buffer_buttons.cpp).
    void wireBufferButtons();
    void loadFileClicked();
    // After the file dialog (or a drop): with askArea the Select Area step.
    void loadFileNamed(const QString& path, bool askArea);
    // Finish of a passing load: File Path, page information, buttons.
    void showLoad(const LoadFileResult& result, int page);
    void saveBufferClicked();
    void insertIspClicked();
    Q_INVOKABLE void reloadWhenDue();
    // Queued after a drop, so that the drop returns to its source before
    // the load asks its questions.
    Q_INVOKABLE void loadDroppedFile();
    void reloadCurrentPage();
    void watchCurrentFile();
    void applyButtonStates(const std::vector<ButtonState>& states);
    // The names a screen reader speaks for controls without a text of their
    // own, in the current language.
    void nameControls();
    void placeTabsBelowTitle(QWidget* client);
    void fillSeriesList();
    void selectSeries();
    void selectPart();
    // Shows the workspace's part: its series and part lists, the second tab,
    // the page information, the buttons that depend on the part.
    void showPart();
    void showPartLists();
    void selectPage(int index);
    void updateSecondTab();
    void setSecondTabText();
    void onModifyBufferClicked(bool ticked);
    void onAutoReloadClicked(bool ticked);
    void setControlText(int id, std::wstring_view text);
    void enableControl(int id, bool enabled);

    void startUpdateCheck();

    ShellSettings settings_;
    bool engineerMode_;
    std::chrono::milliseconds updateTimeLimit_;
    int32_t updateTips_ = 0;
    uint32_t versionWord_ = 0;
    int32_t edition_ = 0;
    LastFolders folders_;
    BufferEditModes editModes_;
    int currentPage_ = kMainPage;
    // How many actions run now (one, or an action inside an action's dialog).
    int actionDepth_ = 0;

    QComboBox* seriesList_ = nullptr;
    QComboBox* partList_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<CBufferPageDlg*, kPageCount> pages_{};
    QCheckBox* modifyBuffer_ = nullptr;
    QCheckBox* autoReload_ = nullptr;
    QProgressBar* progress_ = nullptr;
    LogPanel* logPanel_ = nullptr;
    QAction* englishEntry_ = nullptr;
    QAction* chineseEntry_ = nullptr;
    ProductionRecordEntry* recordEntry_ = nullptr;
    QFileSystemWatcher* fileWatcher_ = nullptr;
    QTimer* reloadTimer_ = nullptr;
    QString droppedFile_;

    WindowRunnerHost* runnerHost_ = nullptr;
    PostedNotifications* notifications_ = nullptr;
    std::unique_ptr<Workspace> workspace_;
    OptionPanelView* optionView_ = nullptr;
};

} // namespace zephlin
