// The request-form question after a saved project: To, From and the
// required Part No. OK stores them in the record's request-form texts;
// Cancel leaves them and no form is shown.
#pragma once

#include "common/text_pair.h"

#include "Zephlin_DLL.h"

#include <QDialog>

class QLineEdit;

namespace zephlin {

class CGenerateFormDlg : public QDialog {
    Q_OBJECT

public:
    CGenerateFormDlg(ZephlinContext& record, Language language, QWidget* parent = nullptr);

    static constexpr int kToId = 1124;
    static constexpr int kFromId = 1125;
    static constexpr int kPartNoId = 1126;

    // OK: an empty Part No is refused with a message and the dialog stays.
    void accept() override;

private:
    ZephlinContext& record_;
    Language language_;
    QLineEdit* to_;
    QLineEdit* from_;
    QLineEdit* partNo_;
};

} // namespace zephlin
