#include "buffer/widgets/insert_isp_dlg.h"

#include "buffer/widgets/code_file_dialogs.h"
#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/qt_path.h"
#include "common/widgets/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zephlin {
namespace {

constexpr TextPair kCaption{L"Insert ISP-code", L"插入ISP代码"};
constexpr TextPair kBuiltIn{L"veltrix default ISP code", L"veltrix提供的ISP代码"};
constexpr TextPair kUserDefined{L"User-defined ISP code", L"用户自定义的ISP代码"};
constexpr TextPair kBrowse{L"Load File", L"打开文件"};
constexpr TextPair kOk{L"OK", L"确定"};
constexpr TextPair kCancel{L"Cancel", L"取消"};
// The path field shows no text of its own; a screen reader speaks this.
constexpr TextPair kPathName{L"ISP code file", L"ISP代码文件"};

constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kBuiltInId = 1104;
constexpr int kUserDefinedId = 1105;
constexpr int kPathId = 1026;
constexpr int kBrowseId = 1107;

} // namespace

CInsertISPDlg::CInsertISPDlg(uint32_t chipType, FillMode pageFillMode, Language language,
                             QString ispFolder, QWidget* parent)
    : QDialog(parent), model_(chipType, pageFillMode), language_(language),
      ispFolder_(std::move(ispFolder)) {
    const DialogUnitPlacer placer(font());
    setWindowTitle(toQString(kCaption.pick(language)));
    setFixedSize(placer.width(197), placer.height(112));

    placer.place(new QGroupBox(this), 0, {7, 7, 183, 59});
    builtIn_ = placer.place(new QRadioButton(toQString(kBuiltIn.pick(language)), this), kBuiltInId,
                            {14, 17, 170, 10});
    userDefined_ = placer.place(new QRadioButton(toQString(kUserDefined.pick(language)), this),
                                kUserDefinedId, {14, 30, 140, 10});
    auto* sources = new QButtonGroup(this);
    sources->addButton(builtIn_);
    sources->addButton(userDefined_);
    path_ = placer.place(new QLineEdit(this), kPathId, {11, 46, 120, 14});
    path_->setReadOnly(true);
    nameControl(path_, toQString(kPathName.pick(language)));
    browse_ = placer.place(new QPushButton(toQString(kBrowse.pick(language)), this), kBrowseId,
                           {136, 46, 50, 14});

    fill_ =
        FillControls(this, placer, language,
                     {0, {11, 69, 120, 33}, {17, 69, 80, 10}, {35, 83, 32, 10}, {81, 83, 32, 10}});

    auto* ok = placer.place(new QPushButton(toQString(kOk.pick(language)), this), kOkId,
                            {136, 71, 50, 14});
    ok->setDefault(true);
    auto* cancel = placer.place(new QPushButton(toQString(kCancel.pick(language)), this), kCancelId,
                                {136, 87, 50, 14});

    connect(builtIn_, &QRadioButton::clicked, this, [this] {
        model_.chooseBuiltIn(true);
        render();
    });
    connect(userDefined_, &QRadioButton::clicked, this, [this] {
        model_.chooseBuiltIn(false);
        render();
    });
    connect(browse_, &QPushButton::clicked, this, [this] { browse(); });
    fill_.forwardTo(model_, [this] { render(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // With the user's file chosen but none given, OK does nothing.
        if (model_.accept()) {
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    render();
}

void CInsertISPDlg::setUserFile(const QString& path) {
    model_.setUserFile(widePathOf(path));
    render();
}

void CInsertISPDlg::browse() {
    if (const std::optional<QString> path = chooseIspFile(this, language_, ispFolder_)) {
        ispFolder_ = folderOfPath(*path);
        setUserFile(*path);
    }
}

void CInsertISPDlg::render() {
    builtIn_->setEnabled(model_.builtInEnabled());
    builtIn_->setChecked(model_.builtIn());
    userDefined_->setChecked(!model_.builtIn());
    browse_->setEnabled(model_.browseEnabled());
    showEditText(path_, qtPathOfWide(model_.userFile()));
    fill_.show(model_);
}

} // namespace zephlin
