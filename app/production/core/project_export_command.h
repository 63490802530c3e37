// Save KDX and Off-Line Mode hand the library the same thing: copies of both
// buffers with their sums and the area checksums, and the step flags with the
// in-sequence flag set, so that the option words carry the chip checksum when
// the steps ask for it.
#pragma once

#include "buffer/core/image_hand_over.h"
#include "shell/core/operation_runner.h"
#include "shell/core/workspace.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zephlin {

// The record as both commands hand it over; refused with "Buffer is empty"
// when nothing is loaded.
Preparation handOverProjectImages(Workspace& workspace, ImageHandOver& images);

// What the window adds to a save: the customer string dialog, the folder the
// save dialog starts in, and what follows a successful save.
struct SaveKdxSteps {
    // Asked when the part takes a customer string; false stops the save with
    // "Cancel". Without it the record's customer string is saved as it is.
    std::function<bool()> confirmCustomerString;
    // The remembered project folder, copied into the record before the call.
    std::wstring projectFolder;
    // After a successful save, before "Pass": the record holds the folder
    // chosen and the project's name, keys and time.
    std::function<void(const ZephlinContext&)> afterSave;
};

// Save KDX: SaveKDX called directly (the library asks the host for the file).
std::unique_ptr<Command> makeSaveKdx(Workspace& workspace, SaveKdxSteps steps = {});

// Whether a project saved under this full path can be loaded again: it is
// opened through the record's path field, which holds
// ZEPHLIN_PATH_CAPACITY - 1 characters. The library refuses a longer path.
bool projectPathFits(std::wstring_view fullPath);
// What the save dialog says of a path that does not fit.
std::wstring projectPathTooLongText(Language language);
// Off-Line Mode: OffLineMode on a worker, with the wait cursor.
std::unique_ptr<Command> makeOffLineMode(Workspace& workspace);

} // namespace zephlin
