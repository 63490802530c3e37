#include "production/core/request_form_answers.h"

#include "common/text_field.h"

namespace zephlin {

bool storeFormAnswers(ZephlinContext& record, std::wstring_view to, std::wstring_view from,
                      std::wstring_view partNo) {
    if (partNo.empty()) {
        return false;
    }
    copyTextField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, partNo);
    copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, to);
    copyTextField(record.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY, from);
    return true;
}

} // namespace zephlin
