// The main window's device buttons: each runs its command object on the
// workspace, one at a time, and renders what the command changed.
#include "shell/widgets/main_window.h"

#include "buffer/widgets/buffer_page.h"
#include "common/text_field.h"
#include "common/widgets/control_placement.h"
#include "production/core/project_export_command.h"
#include "production/widgets/customer_setting_dlg.h"
#include "production/widgets/generate_form_dlg.h"
#include "production/widgets/kdx_view_dlg.h"
#include "production/widgets/offline_mode_handler.h"
#include "production/widgets/production_record_entry.h"
#include "shell/core/auto_process_model.h"
#include "shell/core/auto_sequence.h"
#include "shell/core/control_ids.h"
#include "shell/core/ui_texts.h"
#include "shell/widgets/auto_process_dlg.h"
#include "shell/widgets/runner_host.h"

#include "support/utf8.h"

#include <QAbstractButton>
#include <QTabWidget>

#include <algorithm>

namespace zephlin {

void CZephlin_APDlg::wireDeviceButtons() {
    wireBufferButtons();
    Workspace& ws = *workspace_;
    const auto command = [this](int id, std::function<std::unique_ptr<Command>()> make) {
        wireButton(id, [this, make = std::move(make)] { runCommand(make); });
    };
    command(ids::kCheckId, [&ws] { return makeCheckId(ws); });
    command(ids::kErase, [this, &ws] { return makeErase(ws, selectedAreas()); });
    command(ids::kBlankCheck, [this, &ws] { return makeBlankCheck(ws, selectedAreas()); });
    const auto chip = [this](int id, const char* name,
                             std::function<std::unique_ptr<Command>()> make) {
        wireButton(id, [this, name, make = std::move(make)] {
            runChip(name, [this, &make] {
                runCommand(make);
                return true;
            });
        });
    };
    chip(ids::kProgram, "program", [this, &ws] { return makeProgram(ws, selectedAreas()); });
    chip(ids::kVerify, "verify", [this, &ws] { return makeVerify(ws, selectedAreas()); });
    command(ids::kWholeChipErase, [&ws] { return makeWholeChipErase(ws); });
    command(ids::kWriteOptions, [&ws] { return makeWriteOptions(ws); });
    command(ids::kReadOptions, [&ws] {
        return makeReadOptions(
            ws, [&ws](const ZephlinContext& read) { ws.panel().display(read, DisplayMode::Now); });
    });
    command(ids::kReadChipChecksum, [&ws] { return makeReadChecksum(ws); });
    wireButton(ids::kDumpTarget, [this] { dumpTarget(); });
    wireButton(ids::kAuto, [this] { openAutoDialog(); });
    wireButton(ids::kSaveKdx, [this] { saveKdx(); });
    wireButton(ids::kOffLineMode, [this] { runOffLineMode(*workspace_, this); });
}

void CZephlin_APDlg::wireButton(int id, std::function<void()> handler) {
    auto* button = findControl<QAbstractButton>(this, id);
    if (button == nullptr) {
        return;
    }
    connect(button, &QAbstractButton::clicked, this,
            [this, handler = std::move(handler)] { runExclusive(handler); });
    // On until a rule of the part or the buffers says otherwise; the window
    // applies those rules once it shows a part.
    enableControl(id, true);
}

void CZephlin_APDlg::runExclusive(const std::function<void()>& action) {
    // A click that reaches the window while a command runs (assistive
    // technology acts without the mouse) starts nothing.
    if (busy()) {
        return;
    }
    ++actionDepth_;
    action();
    --actionDepth_;
    if (!busy()) {
        runnerHost_->carryOutDroppedClose();
    }
}

void CZephlin_APDlg::runCommand(const std::function<std::unique_ptr<Command>()>& make) {
    const std::unique_ptr<Command> command = make();
    workspace_->run(*command);
}

Areas CZephlin_APDlg::selectedAreas() const {
    return areasOfPage(tabs_->currentIndex());
}

void CZephlin_APDlg::dumpTarget() {
    Workspace& ws = *workspace_;
    runCommand([this, &ws] {
        return makeDumpTarget(ws, [this, &ws](const ZephlinContext& scratch, DumpResult& areas) {
            takeDump(ws, scratch, areas);
            showDump();
        });
    });
}

void CZephlin_APDlg::showDump() {
    const std::wstring_view label = texts::kDumpTargetLabel.pick(workspace_->language());
    const int lastPage = workspace_->buffer().hasSecondArea() ? kSecondPage : kMainPage;
    for (int page = kMainPage; page <= lastPage; ++page) {
        pages_.at(static_cast<std::size_t>(page))->setFilePath(label);
        refreshPageInformation(page);
    }
    currentPage_ = kMainPage;
    tabs_->setCurrentIndex(kMainPage);
    applyButtonStates(buttonsAfterDump(workspace_->part()));
}

void CZephlin_APDlg::saveKdx() {
    Workspace& ws = *workspace_;
    SaveKdxSteps steps;
    steps.confirmCustomerString = [this, &ws] {
        CCustomerSettingDlg dialog(ws.record(), ws.language(), this);
        return dialog.exec() == QDialog::Accepted;
    };
    steps.projectFolder = folders_.get(DialogFolder::SaveKdx);
    steps.afterSave = [this, &ws](const ZephlinContext& saved) {
        folders_.set(DialogFolder::SaveKdx,
                     std::wstring(textOfField(saved.projectFolder, ZEPHLIN_PATH_CAPACITY)));
        CGenerateFormDlg question(ws.record(), ws.language(), this);
        if (question.exec() == QDialog::Accepted) {
            CKDXViewDlg view(ws.record(), ws.part(), ws.language(), this);
            view.exec();
        }
    };
    runCommand([&ws, &steps] { return makeSaveKdx(ws, std::move(steps)); });
}

void CZephlin_APDlg::openAutoDialog() {
    AutoProcessModel model(workspace_->record().stepFlags, workspace_->part().checksumSaveFlag);
    CAutoProcessDlg dialog(
        model, workspace_->language(),
        [this] {
            runExclusive(
                [this] { runChip("auto", [this] { return runAutoSequence(*workspace_); }); });
        },
        [this] { return busy(); }, this);
    dialog.exec();
}

void CZephlin_APDlg::runChip(const std::string& command, const std::function<bool()>& operations) {
    const std::wstring image = pages_[kMainPage]->filePath();
    recordEntry_->run(command, utf8::fromWide(image), operations);
}

void CZephlin_APDlg::applyButtonStates(const std::vector<ButtonState>& states) {
    for (const ButtonState& state : states) {
        enableControl(state.id, state.enabled);
    }
}

} // namespace zephlin
