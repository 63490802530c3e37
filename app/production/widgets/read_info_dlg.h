// The Read Info dialog: what the writer holds for Off-Line Mode, read-only.
// describeReadInfo formats every field; the dialog places the controls and
// shows the sheet. Closing it changes nothing.
#pragma once

#include "production/core/read_info_sheet.h"

#include <QDialog>

namespace zephlin {

class CReadInfoDlg : public QDialog {
    Q_OBJECT

public:
    CReadInfoDlg(const ReadInfoSheet& sheet, Language language, QWidget* parent = nullptr);
};

} // namespace zephlin
