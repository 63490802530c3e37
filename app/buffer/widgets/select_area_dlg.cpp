#include "buffer/widgets/select_area_dlg.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/hex_key_filter.h"
#include "common/widgets/qt_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zephlin {
namespace {

constexpr TextPair kCaption{L"Select Insert Area", L"选择插入区域"};
constexpr TextPair kAddress{L"Address : 0x", L"位置 : 0x"};
constexpr TextPair kClearBuffer{L"Clear Buffer", L"清除缓冲区"};
constexpr TextPair kOk{L"OK", L"确定"};
constexpr TextPair kCancel{L"Cancel", L"取消"};

constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kAddressLabelId = 1123;
constexpr int kAddressId = 1124;
constexpr int kClearBufferId = 1220;
constexpr int kFillGroupId = 1798;

} // namespace

CSelectAreaDlg::CSelectAreaDlg(FillMode pageFillMode, Language language, QWidget* parent)
    : QDialog(parent), model_(pageFillMode) {
    const DialogUnitPlacer placer(font());
    setWindowTitle(toQString(kCaption.pick(language)));
    setFixedSize(placer.width(120), placer.height(107));

    placer.place(new QGroupBox(this), 0, {7, 7, 106, 41});
    auto* addressLabel = placer.place(new QLabel(toQString(kAddress.pick(language)), this),
                                      kAddressLabelId, {13, 16, 50, 8});
    addressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    address_ = placer.place(new QLineEdit(this), kAddressId, {65, 13, 40, 14});
    HexKeyFilter::install(address_);
    addressLabel->setBuddy(address_);
    nameControl(address_, nameOfLabel(addressLabel->text()));
    clearBuffer_ = placer.place(new QCheckBox(toQString(kClearBuffer.pick(language)), this),
                                kClearBufferId, {17, 31, 84, 10});
    fill_ = FillControls(
        this, placer, language,
        {kFillGroupId, {7, 52, 106, 30}, {17, 51, 80, 10}, {28, 64, 32, 10}, {65, 64, 32, 10}});
    auto* ok =
        placer.place(new QPushButton(toQString(kOk.pick(language)), this), kOkId, {7, 86, 50, 14});
    ok->setDefault(true);
    auto* cancel = placer.place(new QPushButton(toQString(kCancel.pick(language)), this), kCancelId,
                                {63, 86, 50, 14});

    connect(clearBuffer_, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setClearBuffer(ticked);
        render();
    });
    fill_.forwardTo(model_, [this] { render(); });
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setAddressText(text.toStdWString());
        render();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    render();
}

void CSelectAreaDlg::render() {
    clearBuffer_->setChecked(model_.clearBuffer());
    fill_.show(model_);
    showEditText(address_, toQString(model_.addressText()));
}

} // namespace zephlin
