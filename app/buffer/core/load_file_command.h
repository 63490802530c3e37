// Load File: a code file onto a page, or a project file with its part, option
// settings, step flags and both images; and its reload form, which Auto
// Reload runs to pick up the page's file again. Each writes its log entry as
// every command does (operation name, outcome, time).
#pragma once

#include "buffer/core/load_record.h"
#include "shell/core/workspace.h"

#include "support/hex_records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zephlin {

// Where a code file goes: the Select Area choices.
struct Placement {
    uint32_t loadAddress = 0;
    FillMode fill = FillMode::None;
    bool clearBuffer = true;
};

// The Select Area step of a code file: the user's choice, or nothing when
// the dialog was cancelled. A project file skips it.
using AreaChoice = std::function<std::optional<Placement>()>;

struct LoadFileResult {
    // The result code the entry shows: 101 Pass; 114, 124, 112 for an Intel
    // HEX file with a damaged record ("HEX record error (line %d)"), or a
    // project code from the library. 0 when the user cancelled Select Area
    // or a reload found no file to read; nothing changed then.
    uint16_t result = 0;
    std::optional<hex::DamagedRecord> damaged; // where the HEX file is damaged
    // After a pass: the File Path text of the page that was loaded (page 0
    // for a project: "<project> (<code file>)"), and whether it was a project.
    std::wstring label;
    bool project = false;

    bool passed() const { return result == ZEPHLIN_RESULT_PASS; }
};

// Loads a code file onto a page, or, for a ".kdx" file, the project (its
// part restored, which makes page 0 current). path is UTF-8.
LoadFileResult loadFileChoosingArea(Workspace& workspace, const std::string& path, int page,
                                    const AreaChoice& chooseArea);
LoadFileResult loadFile(Workspace& workspace, const std::string& path, int page,
                        Placement placement);

// The reload form ("Auto Reload"): the page's recorded file again, at the
// load address, clear-buffer option and fill mode of the last load. A page
// without a recorded file (filled by a project) logs "No file to reload".
LoadFileResult reloadFile(Workspace& workspace, int page);

// The log outcome of a HEX file with a damaged record.
std::wstring hexRecordErrorText(const hex::DamagedRecord& damaged, Language language);

} // namespace zephlin
