// --all-writers: program, verify or auto on every writer box of the station
// at the same time, one worker process per box, each line of a box's log
// with the box in front, a summary table at the end.
#pragma once

#include "cli/cli_arguments.h"
#include "shell/core/workspace.h"

namespace zephlin::cli {

// Checks everything that needs no writer once (files, options, the
// production record) before any box is touched, then runs the command on
// every box. The exit status is 0 when every box passed; else 130 when a
// stop was asked for, or the status of the first box (in the table's order)
// that did not pass, 70 for a box that crashed or overstayed --box-timeout.
int runOnAllWriters(const Workspace& workspace, const Arguments& arguments);

} // namespace zephlin::cli
