#include "production/widgets/customer_setting_dlg.h"

#include "production/core/customer_string.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zephlin {
namespace {

constexpr TextPair kTitle{L"Customer string", L"自定义字符串"};
constexpr TextPair kOk{L"OK", L"确定"};
constexpr int kLabelId = 1213;
constexpr int kOkId = 1;

} // namespace

CCustomerSettingDlg::CCustomerSettingDlg(ZephlinContext& record, Language language, QWidget* parent)
    : QDialog(parent), record_(record) {
    const DialogUnitPlacer placer(font());
    const QString title = toQString(kTitle.pick(language));
    setWindowTitle(title);
    setFixedSize(placer.width(186), placer.height(50));

    auto* label =
        placer.place(new QLabel(title + QStringLiteral(" : "), this), kLabelId, {7, 9, 70, 8});
    edit_ = placer.place(new QLineEdit(this), kEditId, {80, 7, 99, 14});
    edit_->setMaxLength(ZEPHLIN_CUSTOMER_STRING_BYTES);
    edit_->setText(toQString(customerStringText(record_)));
    label->setBuddy(edit_);
    nameControl(edit_, nameOfLabel(label->text()));
    auto* ok =
        placer.place(new QPushButton(toQString(kOk.pick(language)), this), kOkId, {68, 29, 50, 14});
    ok->setDefault(true);

    connect(edit_, &QLineEdit::textChanged, this, &CCustomerSettingDlg::takeText);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CCustomerSettingDlg::takeText(const QString& text) {
    // Typed or pasted characters outside 0x21 to 0x7E are dropped, and the
    // text is cut at 16, so that the record's bytes stay printable.
    const std::string kept = acceptedCustomerText(text.toStdWString());
    const QString shown = QString::fromLatin1(kept.data(), static_cast<qsizetype>(kept.size()));
    if (shown != text) {
        const int caret = edit_->cursorPosition() - static_cast<int>(text.size() - shown.size());
        edit_->setText(shown);
        edit_->setCursorPosition(std::max(0, caret));
        return; // the change above stores the kept text
    }
    storeCustomerString(record_, kept);
}

} // namespace zephlin
