// The Off-Line Mode dialog: the production counter limit and the serial
// number scheme, edited straight in the workspace's record. OffLineModeModel
// holds the rules; the dialog shows them and forwards the user's input.
// "Read Info" runs the caller's read-back with this dialog as the parent.
#pragma once

#include "common/text_pair.h"
#include "production/core/offline_mode_model.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zephlin {

namespace offline_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kCounterGroup = 1108;
inline constexpr int kMaxCounter = 1109;
inline constexpr int kSerialGroup = 1110;
inline constexpr int kEnableSerial = 1111;
inline constexpr int kAutoIncrement = 1112;
inline constexpr int kSerialString = 1113;
inline constexpr int kSerialNumber = 1114;
inline constexpr int kStartAddress = 1115;
inline constexpr int kEndAddress = 1116;
inline constexpr int kStringLabel = 1117;
inline constexpr int kNumberLabel = 1118;
inline constexpr int kStartLabel = 1119;
inline constexpr int kEndLabel = 1120;
inline constexpr int kReadInfo = 1132;
inline constexpr int kMainAreaRadio = 1801;
inline constexpr int kSecondAreaRadio = 1802;
} // namespace offline_ids

class COffLineModeDlg : public QDialog {
    Q_OBJECT

public:
    COffLineModeDlg(OffLineModeModel& model, Language language,
                    std::function<void(QWidget* dialog)> readInfo, QWidget* parent = nullptr);

signals:
    // A clamped entry: the counter above 65535, the start address past its
    // area. Connected to the platform's error beep.
    void errorBeep();

private:
    void buildCounter(Language language);
    void buildSerial(Language language);
    void buildButtons(Language language);
    void connectInputs();
    void render();

    OffLineModeModel& model_;
    std::function<void(QWidget*)> readInfo_;
    QLineEdit* maxCounter_ = nullptr;
    QCheckBox* enableSerial_ = nullptr;
    QRadioButton* mainArea_ = nullptr;
    QRadioButton* secondArea_ = nullptr;
    QCheckBox* autoIncrement_ = nullptr;
    QLineEdit* serialString_ = nullptr;
    QLineEdit* serialNumber_ = nullptr;
    QLineEdit* startAddress_ = nullptr;
    QLineEdit* endAddress_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace zephlin
