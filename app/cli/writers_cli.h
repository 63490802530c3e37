// zephlin writers: the writer boxes the system shows, so that an operator
// sees at once whether a writer is plugged in and whether it may be opened.
#pragma once

#include "cli/cli_arguments.h"
#include "shell/core/workspace.h"

namespace zephlin::cli {

// One line per writer box: device node, product ID, whether it can be
// opened and the system's reason when not; then, for a permission error,
// how to install the udev rule. "no writer box" when there is none.
int runWriters(Workspace& workspace, const Arguments& arguments);

} // namespace zephlin::cli
