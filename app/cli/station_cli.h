// The production station on the command line: program, verify and auto as
// one chip's run (its serial field, its row in the production record with
// --record, a stop asked for with Ctrl+C), the same on every writer box at
// once with --all-writers, and zephlin record, which prints the record.
#pragma once

#include "cli/cli_arguments.h"
#include "production/core/production_record.h"
#include "shell/core/workspace.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace zephlin::cli {

// Refuses what a chip command does not take: its own options, the
// station's, and the serial scheme's when it writes serial numbers.
void requireChipShape(const Arguments& arguments, std::initializer_list<std::string_view> own,
                      bool serialNumbers);

// Loads FILE (and --data), writes the chip's serial field when --serial asks
// for one, and runs the operations on the chosen writer, with the chip's row
// in --record. operations returns false when a stop request cut it short;
// the command then ends with 130. A record that cannot be used ends the
// command with 74 before the writer is touched.
int runChipCommand(Workspace& workspace, const Arguments& arguments, const std::string& command,
                   const std::function<bool()>& operations);

// Numbers that go up from chip to chip come from a record: --increment is
// refused without --record.
void requireRecordForNumbers(const Arguments& arguments);

// The record --record names, or nothing without the option; a CommandFailure
// (74) with the reason when it cannot be used.
std::unique_ptr<ProductionRecord> openChosenRecord(const Arguments& arguments);

// zephlin record FILE.db [--csv]: every chip of the record as a table, or as
// CSV with --csv.
int runRecord(Workspace& workspace, const Arguments& arguments);

} // namespace zephlin::cli
