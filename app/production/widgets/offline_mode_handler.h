// The main window's Off-Line Mode command and the dialog's Read Info, run on
// the window's workspace with the same command objects zephlin runs.
#pragma once

#include "shell/core/workspace.h"

class QWidget;

namespace zephlin {

// The dialog over the workspace's record; on OK the load of both buffers
// into the writer (numbered entry, "Buffer is empty" when nothing is loaded,
// OffLineMode on a worker with the progress bar). Cancel logs nothing and
// keeps what was entered.
void runOffLineMode(Workspace& workspace, QWidget* parent);

// Reads the writer's stored settings into a record of its own and, when the
// read passes, shows them in the Read Info dialog over parent.
void runReadInfo(Workspace& workspace, QWidget* parent);

} // namespace zephlin
