#include "production/widgets/offline_mode_dlg.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/group_title_style.h"
#include "common/widgets/hex_key_filter.h"
#include "common/widgets/qt_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace zephlin {
namespace {

namespace id = offline_ids;

constexpr TextPair kTitle{L"Off-Line Mode setting", L"脱机模式设置"};
constexpr TextPair kMaxCounter{L"Max Counter", L"最大次数"};
constexpr TextPair kSerialNumber{L"Serial Number", L"序列号"};
constexpr TextPair kEnableSerial{L"Enable Serial Number", L"启用序列号"};
constexpr TextPair kFlash{L"Flash", L"Flash"};
constexpr TextPair kAutoIncrement{L"Auto Increment Number", L"数字部份自动递增"};
constexpr TextPair kString{L"String", L"字符串"};
constexpr TextPair kNumber{L"Number", L"数字部份"};
constexpr TextPair kStartAddress{L"Start Address", L"起始地址"};
constexpr TextPair kEndAddress{L"End Address", L"结束地址"};
constexpr TextPair kReadInfo{L"Read Info", L"读取设置"};
constexpr TextPair kOk{L"OK", L"确定"};
constexpr TextPair kCancel{L"Cancel", L"取消"};

// Refuses a text (typed or pasted) that holds a character the field does not
// take, so that such a character never reaches the edit.
class CharacterValidator : public QValidator {
public:
    CharacterValidator(bool (*accepts)(wchar_t), QObject* parent)
        : QValidator(parent), accepts_(accepts) {}
    State validate(QString& input, int& /*pos*/) const override {
        for (const QChar c : input) {
            if (!accepts_(static_cast<wchar_t>(c.unicode()))) {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    bool (*accepts_)(wchar_t);
};

QString qText(const TextPair& pair, Language language) {
    return toQString(pair.pick(language));
}

} // namespace

COffLineModeDlg::COffLineModeDlg(OffLineModeModel& model, Language language,
                                 std::function<void(QWidget*)> readInfo, QWidget* parent)
    : QDialog(parent), model_(model), readInfo_(std::move(readInfo)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const DialogUnitPlacer placer(font());
    setWindowTitle(qText(kTitle, language));
    setFixedSize(placer.width(181), placer.height(183));
    buildCounter(language);
    buildSerial(language);
    buildButtons(language);
    GroupTitleStyle::applyTo(this);
    connectInputs();
    connect(this, &COffLineModeDlg::errorBeep, this, [] { QApplication::beep(); });
    render();
    // The counter has the focus with its text selected, so that what is
    // typed first replaces it.
    maxCounter_->setFocus();
    maxCounter_->selectAll();
}

void COffLineModeDlg::buildCounter(Language language) {
    const DialogUnitPlacer placer(font());
    placer.place(new QGroupBox(qText(kMaxCounter, language), this), id::kCounterGroup,
                 {7, 5, 167, 32});
    maxCounter_ = placer.place(new QLineEdit(this), id::kMaxCounter, {50, 17, 80, 14});
    maxCounter_->setAlignment(Qt::AlignCenter);
    maxCounter_->setValidator(new CharacterValidator(&OffLineModeModel::acceptsDigit, maxCounter_));
    nameControl(maxCounter_, qText(kMaxCounter, language));
}

void COffLineModeDlg::buildSerial(Language language) {
    const DialogUnitPlacer placer(font());
    placer.place(new QGroupBox(qText(kSerialNumber, language), this), id::kSerialGroup,
                 {7, 41, 167, 119});
    enableSerial_ = placer.place(new QCheckBox(qText(kEnableSerial, language), this),
                                 id::kEnableSerial, {15, 53, 150, 10});
    mainArea_ = placer.place(new QRadioButton(qText(kFlash, language), this), id::kMainAreaRadio,
                             {25, 66, 55, 10});
    secondArea_ = placer.place(new QRadioButton(qText(model_.secondAreaCaption(), language), this),
                               id::kSecondAreaRadio, {85, 66, 80, 10});
    auto* areas = new QButtonGroup(this);
    areas->addButton(mainArea_);
    areas->addButton(secondArea_);
    autoIncrement_ = placer.place(new QCheckBox(qText(kAutoIncrement, language), this),
                                  id::kAutoIncrement, {15, 79, 150, 10});

    // A label, an optional "0x" and the edit, one row each.
    const auto row = [&](int labelId, const TextPair& text, int editId, int top, bool hex) {
        auto* label =
            placer.place(new QLabel(qText(text, language), this), labelId, {15, top + 3, 54, 8});
        if (hex) {
            placer.place(new QLabel(QStringLiteral("0x"), this), 0, {70, top + 3, 10, 8});
        }
        auto* edit = placer.place(new QLineEdit(this), editId, {81, top, 70, 14});
        label->setBuddy(edit);
        nameControl(edit, qText(text, language));
        return edit;
    };
    serialString_ = row(id::kStringLabel, kString, id::kSerialString, 92, false);
    serialString_->setMaxLength(OffLineModeModel::kSerialStringLength);
    serialString_->setValidator(
        new CharacterValidator(&OffLineModeModel::acceptsSerialCharacter, serialString_));
    serialNumber_ = row(id::kNumberLabel, kNumber, id::kSerialNumber, 109, true);
    startAddress_ = row(id::kStartLabel, kStartAddress, id::kStartAddress, 126, true);
    endAddress_ = row(id::kEndLabel, kEndAddress, id::kEndAddress, 143, true);
    for (QLineEdit* hex : {serialNumber_, startAddress_}) {
        hex->setMaxLength(OffLineModeModel::kHexFieldLength);
        HexKeyFilter::install(hex);
    }
    endAddress_->setReadOnly(true);
}

void COffLineModeDlg::buildButtons(Language language) {
    const DialogUnitPlacer placer(font());
    auto* readInfo = placer.place(new QPushButton(qText(kReadInfo, language), this), id::kReadInfo,
                                  {7, 164, 52, 14});
    ok_ = placer.place(new QPushButton(qText(kOk, language), this), id::kOk, {65, 164, 52, 14});
    ok_->setDefault(true);
    auto* cancel = placer.place(new QPushButton(qText(kCancel, language), this), id::kCancel,
                                {122, 164, 52, 14});
    readInfo->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(readInfo, &QPushButton::clicked, this, [this] { readInfo_(this); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void COffLineModeDlg::connectInputs() {
    connect(enableSerial_, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setSerialEnabled(ticked);
        render();
    });
    connect(autoIncrement_, &QCheckBox::clicked, this,
            [this](bool ticked) { model_.setAutoIncrement(ticked); });
    connect(mainArea_, &QRadioButton::clicked, this, [this] {
        model_.chooseArea(false);
        render();
    });
    connect(secondArea_, &QRadioButton::clicked, this, [this] {
        model_.chooseArea(true);
        render();
    });
    connect(maxCounter_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_.setMaxCounterText(text.toStdWString())) {
            emit errorBeep();
        }
        render();
    });
    connect(serialString_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setSerialStringText(text.toStdWString());
        render();
    });
    connect(serialNumber_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setSerialNumberText(text.toStdWString());
        render();
    });
    connect(startAddress_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_.setSerialAddressText(text.toStdWString())) {
            emit errorBeep();
        }
        render();
    });
}

void COffLineModeDlg::render() {
    const bool settings = model_.settingsEnabled();
    const bool serial = model_.serialControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{ok_, maxCounter_, enableSerial_}) {
        control->setEnabled(settings);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{autoIncrement_, serialString_, serialNumber_,
                                         startAddress_, endAddress_, mainArea_, secondArea_}) {
        control->setEnabled(serial);
    }
    secondArea_->setVisible(model_.secondAreaShown());
    enableSerial_->setChecked(model_.serialEnabled());
    autoIncrement_->setChecked(model_.autoIncrement());
    (model_.secondAreaChosen() ? secondArea_ : mainArea_)->setChecked(true);
    showEditText(maxCounter_, toQString(model_.maxCounterText()));
    showEditText(serialString_, toQString(model_.serialStringText()));
    showEditText(serialNumber_, toQString(model_.serialNumberText()));
    showEditText(startAddress_, toQString(model_.serialAddressText()));
    showEditText(endAddress_, toQString(model_.endAddressText()));
}

} // namespace zephlin
