// The request form as a one-page PDF file, without a display or a printer:
// the form's drawing routine on a page of the PDF standard font Courier at
// 9 points, whose "0" measures the grid.
#pragma once

#include "Zephlin_DLL.h"

#include <cstdint>
#include <vector>

namespace zephlin {

// The bytes of the PDF document (A4 portrait, named "KDX"). Characters that
// the font's Latin encoding lacks are drawn as "?".
std::vector<uint8_t> requestFormPdf(const ZephlinContext& record, const ZephlinBodyInfo& part);

} // namespace zephlin
