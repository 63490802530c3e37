// The texts of the window's production record: its menu entry and the log
// lines that say where chips are recorded.
#pragma once

#include "common/text_pair.h"

namespace zephlin::texts {
inline constexpr TextPair kProductionRecordEntry{L"Production record\u2026", L"生产记录\u2026"};
inline constexpr TextPair kProductionRecordFilter{L"Production record (*.db)", L"生产记录 (*.db)"};
// "   Production record : %s" with the file, or "off" once it stops.
inline constexpr TextPair kProductionRecordLine{L"   Production record : ", L"   生产记录 : "};
inline constexpr TextPair kProductionRecordOff{L"off", L"关闭"};
// "   Production record error : %s": a chip that could not be recorded.
inline constexpr TextPair kProductionRecordError{L"   Production record error : ",
                                                 L"   生产记录错误 : "};
} // namespace zephlin::texts
