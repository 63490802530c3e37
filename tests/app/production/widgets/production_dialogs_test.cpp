#include "production_dialogs_test.h"

#include "production/core/customer_string.h"
#include "production/widgets/customer_setting_dlg.h"
#include "production/widgets/generate_form_dlg.h"
#include "production/widgets/kdx_view_dlg.h"

#include "common/text_field.h"
#include "common/widgets/control_placement.h"
#include "tests/support/unused_part.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zephlin {
namespace {

ZephlinContext blankRecord() {
    ZephlinContext record{};
    std::fill(std::begin(record.customerString), std::end(record.customerString), 0xFF);
    return record;
}

// Presses OK on the message box a dialog shows once it is up, and keeps its
// text.
class MessageBoxAnswer {
public:
    MessageBoxAnswer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                texts_.append(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start(0);
    }
    const QStringList& texts() const { return texts_; }

private:
    QTimer timer_;
    QStringList texts_;
};

// With ZEPHLIN_SHOTS set, a PNG of the dialog goes to that folder to be
// looked at (no part of the catalogue opens the customer dialog in the window).
void keepShot(QWidget& dialog, const QString& name) {
    const QString folder = qEnvironmentVariable("ZEPHLIN_SHOTS");
    if (!folder.isEmpty()) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + QLatin1Char('/') + name));
    }
}

} // namespace

void ProductionDialogsTest::customerEditDropsSpacesAndStopsAtSixteen() {
    ZephlinContext record = blankRecord();
    CCustomerSettingDlg dialog(record, Language::English);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Customer string"));
    auto* edit = findControl<QLineEdit>(&dialog, CCustomerSettingDlg::kEditId);
    QVERIFY(edit != nullptr);

    QTest::keyClicks(edit, QStringLiteral("A B"));
    QCOMPARE(edit->text(), QStringLiteral("AB"));
    QCOMPARE(customerStringText(record), std::wstring(L"AB"));

    edit->clear();
    edit->insert(QStringLiteral("ABCDEFGHIJKLMNOPQRST")); // a paste of 20
    QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(customerStringText(record), std::wstring(L"ABCDEFGHIJKLMNOP"));

    edit->clear();
    edit->insert(QStringLiteral(u"X\u00E9\u4E2D Y\tZ"));
    QCOMPARE(edit->text(), QStringLiteral("XYZ"));
    QCOMPARE(record.customerString[3], uint8_t{0xFF});
    // Closing without OK keeps what was typed.
    dialog.reject();
    QCOMPARE(customerStringText(record), std::wstring(L"XYZ"));
    keepShot(dialog, QStringLiteral("customer-en.png"));
}

void ProductionDialogsTest::customerDialogShowsTheRecordsStringInChinese() {
    ZephlinContext record = blankRecord();
    storeCustomerString(record, "LOT-9");
    CCustomerSettingDlg dialog(record, Language::Chinese);
    QCOMPARE(dialog.windowTitle(), QStringLiteral(u"自定义字符串"));
    QCOMPARE(findControl<QLabel>(&dialog, 1213)->text(), QStringLiteral(u"自定义字符串 : "));
    QCOMPARE(findControl<QPushButton>(&dialog, 1)->text(), QStringLiteral(u"确定"));
    QCOMPARE(findControl<QLineEdit>(&dialog, CCustomerSettingDlg::kEditId)->text(),
             QStringLiteral("LOT-9"));
    QCOMPARE(customerStringText(record), std::wstring(L"LOT-9"));
    keepShot(dialog, QStringLiteral("customer-zh.png"));
}

void ProductionDialogsTest::emptyPartNoKeepsTheQuestionOpen() {
    ZephlinContext record = blankRecord();
    CGenerateFormDlg dialog(record, Language::English);
    dialog.show();
    findControl<QLineEdit>(&dialog, CGenerateFormDlg::kToId)->setText(QStringLiteral("Site"));
    const MessageBoxAnswer answer;
    findControl<QPushButton>(&dialog, 1)->click();
    QCOMPARE(answer.texts().size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int{QDialog::Rejected});
    QCOMPARE(textOfField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY), std::wstring_view());
}

void ProductionDialogsTest::partNoAloneIsEnough() {
    ZephlinContext record = blankRecord();
    copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, L"earlier");
    CGenerateFormDlg dialog(record, Language::English);
    dialog.show();
    QCOMPARE(findControl<QLineEdit>(&dialog, CGenerateFormDlg::kToId)->text(), QString());
    findControl<QLineEdit>(&dialog, CGenerateFormDlg::kPartNoId)->setText(QStringLiteral("P-1"));
    findControl<QPushButton>(&dialog, 1)->click();
    QCOMPARE(dialog.result(), int{QDialog::Accepted});
    QCOMPARE(textOfField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY), std::wstring_view(L"P-1"));
    QCOMPARE(textOfField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY), std::wstring_view());
    QCOMPARE(textOfField(record.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY), std::wstring_view());
}

void ProductionDialogsTest::questionTextsInChinese() {
    ZephlinContext record = blankRecord();
    CGenerateFormDlg dialog(record, Language::Chinese);
    QCOMPARE(dialog.windowTitle(), QString());
    QCOMPARE(
        findControl<QLabel>(&dialog, 1130)->text(),
        QStringLiteral(u"如需要\"KDX Request Form\"，\n请输入以下资讯。\n如不需要请按\"取消\"。"));
    QCOMPARE(findControl<QLabel>(&dialog, 1131)->text(), QStringLiteral(u"收件人 : "));
    QCOMPARE(findControl<QLabel>(&dialog, 1132)->text(), QStringLiteral(u"寄件人 : "));
    QCOMPARE(findControl<QLabel>(&dialog, 1016)->text(), QStringLiteral(u"下单料号 : "));
    QCOMPARE(findControl<QPushButton>(&dialog, 2)->text(), QStringLiteral(u"取消"));
    dialog.show();
    const MessageBoxAnswer answer;
    findControl<QPushButton>(&dialog, 1)->click();
    QCOMPARE(answer.texts(), QStringList{QStringLiteral(u"\"下单料号\"是空的 !")});
}

void ProductionDialogsTest::formWindowPreviewsAndPrints() {
    ZephlinContext record = blankRecord();
    copyTextField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, L"P-1");
    const ZephlinBodyInfo part = testing::unusedPart(0x8000);
    CKDXViewDlg dialog(record, part, Language::Chinese);
    QCOMPARE(dialog.windowTitle(), QStringLiteral(u"客户需求单"));
    QCOMPARE(findControl<QPushButton>(&dialog, CKDXViewDlg::kPrintId)->text(),
             QStringLiteral(u"打印"));
    auto* preview = findControl<CPreView>(&dialog, CKDXViewDlg::kPreviewId);
    QVERIFY(preview != nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The canvas is 75 rows; the scroll bar reaches its end.
    QScrollBar* bar = preview->verticalScrollBar();
    QCOMPARE(bar->maximum() + bar->pageStep(),
             static_cast<int>(std::ceil(75 * preview->cell().height())));
    QCOMPARE(bar->singleStep(), static_cast<int>(std::lround(preview->cell().height())));
    const QImage shown = preview->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::white));
    bool inked = false;
    for (int y = 0; y < shown.height() && !inked; ++y) {
        for (int x = 0; x < shown.width() && !inked; ++x) {
            inked = shown.pixelColor(x, y).lightness() < 128;
        }
    }
    QVERIFY(inked);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("form.pdf")));
    dialog.printOn(printer);
    QFile pdf(dir.filePath(QStringLiteral("form.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
}

} // namespace zephlin

QTEST_MAIN(zephlin::ProductionDialogsTest)
