#include "production/widgets/offline_mode_handler.h"

#include "production/core/offline_mode_model.h"
#include "production/core/project_export_command.h"
#include "production/core/read_info_command.h"
#include "production/core/read_info_sheet.h"
#include "production/widgets/offline_mode_dlg.h"
#include "production/widgets/read_info_dlg.h"

namespace zephlin {

void runOffLineMode(Workspace& workspace, QWidget* parent) {
    if (!workspace.hasPart()) {
        return;
    }
    const CodeBuffer& buffer = workspace.buffer();
    const bool bufferHasBytes = buffer.length(kMainPage) != 0 || buffer.length(kSecondPage) != 0;
    OffLineModeModel model(workspace.record(), workspace.part(), bufferHasBytes);
    COffLineModeDlg dialog(
        model, workspace.language(), [&workspace](QWidget* over) { runReadInfo(workspace, over); },
        parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    workspace.run(*makeOffLineMode(workspace));
}

void runReadInfo(Workspace& workspace, QWidget* parent) {
    ReadInfoCommand read(workspace);
    if (workspace.run(read) != ZEPHLIN_RESULT_PASS) {
        return;
    }
    CReadInfoDlg dialog(
        describeReadInfo(read.scratch(), workspace.catalogue(), workspace.language()),
        workspace.language(), parent);
    dialog.exec();
}

} // namespace zephlin
