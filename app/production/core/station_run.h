// One chip programmed at a production station: its serial field written into
// the image with the number the production record hands out, and its row in
// the record, started before the first operation and finished with every
// operation's outcome, so that each chip can be traced to its image, number,
// writer box and time.
#pragma once

#include "production/core/production_record.h"
#include "production/core/serial_field.h"
#include "shell/core/workspace.h"

#include <functional>
#include <optional>
#include <string>

namespace zephlin {

struct StationChip {
    ProductionRecord* record = nullptr; // no row without a record
    ChipIdentity identity;
    // No serial field without a scheme. Without a record the chip gets the
    // scheme's first number, with one the number the record hands out.
    std::optional<SerialScheme> serial;
};

// Runs the chip's operations, which return false when a stop request cut
// them short; returns what they returned. Throws RecordError when the row
// cannot be started (then no operation runs) or finished.
bool runStationChip(Workspace& workspace, const StationChip& chip,
                    const std::function<bool()>& operations);

// The identity of the chip the workspace's buffers go to: the part, the
// image's name (a file name, or the label of what filled the buffer) and
// the main buffer's 16-bit sum before any serial field; the caller adds
// station, box, run and command.
ChipIdentity workspaceChipIdentity(const Workspace& workspace, const std::string& image);

// The computer's name, the station of a row unless the user names another.
std::string stationName();

// A new run's name: when it started (UTC) and the process that started it,
// "20261213T101112Z-4321".
std::string runName();

// "   Serial Number : SN- 0x0000001A" with CR LF, in the log's language.
std::wstring serialNumberLine(const SerialScheme& scheme, uint32_t number, Language language);

} // namespace zephlin
