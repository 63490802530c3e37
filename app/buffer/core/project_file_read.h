// A project file read through the library the one way the program reads it:
// the footer into the record (part, option settings, production fields),
// then both images into buffers sized from it. Load File places what it read
// in the buffers; zephlin's kdx-info and kdx-form show it.
#pragma once

#include "Zephlin_DLL.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zephlin {

struct ProjectFileRead {
    std::wstring fullPath;     // the absolute path the record was given
    uint16_t footer = 0;       // LoadKDXFooter's result
    uint16_t images = 0;       // LoadKDXBuffer's result; 0 when the footer failed
    std::vector<uint8_t> code; // the images, complete only after a pass
    std::vector<uint8_t> data;

    // The first failure, or 101 Pass.
    uint16_t result() const { return footer != ZEPHLIN_RESULT_PASS ? footer : images; }
    bool passed() const { return result() == ZEPHLIN_RESULT_PASS; }
};

// Reads the project at path (UTF-8, relative to the current folder or
// absolute) into the record, which keeps no pointer to the read's buffers.
ProjectFileRead readProjectFile(ZephlinContext& record, const std::string& path);

// The checks the library makes on a project, in the order it makes them, and
// how each went in a read.
enum class CheckOutcome { Pass, Fail, NotReached };
struct ProjectCheck {
    const char* name;
    CheckOutcome outcome;
};
std::vector<ProjectCheck> projectChecks(const ProjectFileRead& read);

} // namespace zephlin
