// The customer string dialog of Save KDX: one edit of at most 16 printable
// characters without spaces, written into the record's customer string on
// every change (closing without OK keeps what was typed).
#pragma once

#include "common/text_pair.h"

#include "Zephlin_DLL.h"

#include <QDialog>

class QLineEdit;

namespace zephlin {

class CCustomerSettingDlg : public QDialog {
    Q_OBJECT

public:
    CCustomerSettingDlg(ZephlinContext& record, Language language, QWidget* parent = nullptr);

    static constexpr int kEditId = 1124;

private:
    void takeText(const QString& text);

    ZephlinContext& record_;
    QLineEdit* edit_;
};

} // namespace zephlin
