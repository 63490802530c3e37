// The KDX request form: the one page a customer signs to approve the code of
// a saved project. One drawing routine lays it out on a character grid
// (columns and rows of the form font's "0"); the preview, the printer and the
// PDF file are surfaces it draws on.
#pragma once

#include "Zephlin_DLL.h"

#include <string>
#include <string_view>

namespace zephlin {

// A grid position: column x, row y; rows may be fractional (13.5).
struct GridPoint {
    double column = 0;
    double row = 0;
};

// A surface the form is drawn on, in grid units; it scales them by the
// width and height of "0" of the font it draws with.
class FormCanvas {
public:
    virtual ~FormCanvas() = default;
    // Text with its top-left corner at the point, on a transparent background.
    virtual void text(GridPoint at, std::wstring_view text) = 0;
    virtual void line(GridPoint from, GridPoint to) = 0;
};

// The rows the form's page holds (the preview's canvas height).
inline constexpr double kRequestFormRows = 75;

// Draws the whole form from the record (request-form texts, project fields,
// option settings) and the part it was saved for. It only reads.
void drawRequestForm(const ZephlinContext& record, const ZephlinBodyInfo& part, FormCanvas& canvas);

// The form's texts of an option cell, also used on their own by tests.
std::wstring formSelectLabel(const ZephlinSelectCell& cell);
std::wstring formCheckLabel(const ZephlinCheckCell& cell);

} // namespace zephlin
