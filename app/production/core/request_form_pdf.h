// The request form as a one-page PDF file, without a display or a printer:
// the form's drawing routine on a page of the PDF standard font Courier at
// 9 points, whose "0" measures the grid.
#pragma once

#include "Zephlin_DLL.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zephlin {

struct RequestFormPdf {
    // The PDF document (A4 portrait, named "KDX").
    std::vector<uint8_t> bytes;
    // The texts of the form holding characters that the font's Latin
    // encoding lacks (Chinese, for one): those characters are drawn as "?",
    // which the caller tells the user.
    std::vector<std::wstring> textsWithReplacements;
};

RequestFormPdf requestFormPdf(const ZephlinContext& record, const ZephlinBodyInfo& part);

} // namespace zephlin
