#include "production/widgets/generate_form_dlg.h"

#include "production/core/request_form_answers.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zephlin {
namespace {

constexpr TextPair kQuestion{
    L"If you need \"KDX Request Form\",\nplease fill in the following information.\nIf you "
    L"don't need it, please press \"Cancel\".",
    L"如需要\"KDX Request Form\"，\n请输入以下资讯。\n如不需要请按\"取消\"。"};
constexpr TextPair kTo{L"To : ", L"收件人 : "};
constexpr TextPair kFrom{L"From : ", L"寄件人 : "};
constexpr TextPair kPartNo{L"Part No : ", L"下单料号 : "};
constexpr TextPair kOk{L"OK", L"确定"};
constexpr TextPair kCancel{L"Cancel", L"取消"};
constexpr TextPair kPartNoEmpty{L"\"Part No\" is empty !", L"\"下单料号\"是空的 !"};

constexpr int kQuestionId = 1130;
constexpr int kToLabelId = 1131;
constexpr int kFromLabelId = 1132;
constexpr int kPartNoLabelId = 1016;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

} // namespace

CGenerateFormDlg::CGenerateFormDlg(ZephlinContext& record, Language language, QWidget* parent)
    : QDialog(parent), record_(record), language_(language) {
    const DialogUnitPlacer placer(font());
    setWindowTitle(QString());
    setFixedSize(placer.width(227), placer.height(138));

    auto* question = placer.place(new QLabel(toQString(kQuestion.pick(language)), this),
                                  kQuestionId, {7, 7, 213, 34});
    question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const auto field = [&](const TextPair& text, int labelId, int editId, int top) {
        auto* label = placer.place(new QLabel(toQString(text.pick(language)), this), labelId,
                                   {14, top, 56, 8});
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = placer.place(new QLineEdit(this), editId, {74, top - 3, 139, 14});
        label->setBuddy(edit);
        nameControl(edit, nameOfLabel(label->text()));
        return edit;
    };
    to_ = field(kTo, kToLabelId, kToId, 50);
    from_ = field(kFrom, kFromLabelId, kFromId, 71);
    partNo_ = field(kPartNo, kPartNoLabelId, kPartNoId, 92);
    auto* ok = placer.place(new QPushButton(toQString(kOk.pick(language)), this), kOkId,
                            {50, 115, 50, 14});
    ok->setDefault(true);
    auto* cancel = placer.place(new QPushButton(toQString(kCancel.pick(language)), this), kCancelId,
                                {127, 115, 50, 14});
    connect(ok, &QPushButton::clicked, this, &CGenerateFormDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CGenerateFormDlg::accept() {
    if (!storeFormAnswers(record_, to_->text().toStdWString(), from_->text().toStdWString(),
                          partNo_->text().toStdWString())) {
        QMessageBox::warning(this, QString(), toQString(kPartNoEmpty.pick(language_)),
                             QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}

} // namespace zephlin
