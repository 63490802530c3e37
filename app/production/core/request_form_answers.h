// The request-form question: who the form goes to, who sends it, and the
// part number ordered. The part number is required; the others may be empty.
#pragma once

#include "Zephlin_DLL.h"

#include <string_view>

namespace zephlin {

// Stores Part No, To and From in the record's request-form texts (each cut to
// its field); false, storing nothing, when Part No is empty.
bool storeFormAnswers(ZephlinContext& record, std::wstring_view to, std::wstring_view from,
                      std::wstring_view partNo);

} // namespace zephlin
