// --serial TEXT [--number HEX] [--address HEX] [--increment] [--area main|second]:
// the serial scheme of offline-load, program and auto, checked against the
// part before the writer is touched.
#pragma once

#include "cli/cli_arguments.h"
#include "production/core/serial_field.h"
#include "shell/core/workspace.h"

#include <optional>

namespace zephlin::cli {

// The scheme the options describe, or nothing without --serial (then the
// other serial options are refused). The address defaults to the last 16
// bytes of the area and may not lie beyond them.
std::optional<SerialScheme> chosenSerialScheme(const Workspace& workspace,
                                               const Arguments& arguments);

} // namespace zephlin::cli
