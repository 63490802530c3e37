// The Insert ISP-code dialog: the part's built-in ISP image or an ISP file of
// the user's, and whether the rest of the target area is filled. The choices
// live in InsertIspModel; the dialog shows them and forwards the user's
// actions.
#pragma once

#include "buffer/core/insert_isp_model.h"
#include "buffer/widgets/fill_controls.h"
#include "common/text_pair.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zephlin {

class CInsertISPDlg : public QDialog {
    Q_OBJECT

public:
    // ispFolder is where the Load File button's dialog starts.
    CInsertISPDlg(uint32_t chipType, FillMode pageFillMode, Language language, QString ispFolder,
                  QWidget* parent = nullptr);

    // What OK chose; meaningful once the dialog was accepted.
    InsertIspModel::Result choice() const { return *model_.accept(); }
    // The folder of the last user file chosen with the Load File button.
    const QString& ispFolder() const { return ispFolder_; }

    // The user file as if chosen with the Load File button.
    void setUserFile(const QString& path);

private:
    void browse();
    void render();

    InsertIspModel model_;
    Language language_;
    QString ispFolder_;
    QRadioButton* builtIn_;
    QRadioButton* userDefined_;
    QLineEdit* path_;
    QPushButton* browse_;
    FillControls fill_;
};

} // namespace zephlin
