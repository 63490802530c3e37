// The Auto sequence over the workspace's step flags: WholeChip Erase, Erase,
// Blank Check, Program, Verify, Write Options, each when its bit is set, each
// with the in-sequence flag set around it, ended by the first step but Write
// Options that does not pass. The start and end lines are always written.
// A stop request ends the sequence before its next step.
#pragma once

#include "shell/core/workspace.h"

namespace zephlin {

// Returns false when a stop request ended the sequence before its last step.
bool runAutoSequence(Workspace& workspace);

} // namespace zephlin
