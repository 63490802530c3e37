#include "production_dialogs_test.h"

#include "production/core/customer_string.h"
#include "production/core/request_form_pdf.h"
#include "production/widgets/customer_setting_dlg.h"
#include "production/widgets/form_painter.h"
#include "production/widgets/generate_form_dlg.h"
#include "production/widgets/kdx_view_dlg.h"

#include "common/text_field.h"
#include "common/widgets/control_placement.h"
#include "tests/support/accessible_controls.h"
#include "tests/support/pdf_text.h"
#include "tests/support/unused_part.h"
#include "tests/support/widget_shots.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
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

// A saved project and its part, for the request form.
struct FormProject {
    ZephlinBodyInfo part;
    ZephlinContext record;
};

// A part that uses every option cell, with every field of the form filled.
FormProject everyCellProject() {
    FormProject project{testing::unusedPart(0x8000, 0x1800), blankRecord()};
    ZephlinBodyInfo& part = project.part;
    part.partName = L"Nerel B4(3V)";
    part.chipType = 21;
    part.customerDataFlag = 1;
    constexpr std::array<const wchar_t*, 6> kSelectNames{L"ISP-memory", L"BOR",      L"WDT",
                                                         L"BOOT_MS",    L"IWDT_DIV", L"LVR"};
    constexpr std::array<const wchar_t*, 6> kSelectLists{
        L"ISP-IAP-SET03",  L"2.0V,2.7V,3.8V", L"Disable,Enable", L"Application Flash,ISP Flash",
        L"F/4,F/8,F/4096", L"Off,On"};
    for (std::size_t i = 0; i < kSelectNames.size(); ++i) {
        part.selectCells[i] = {kSelectNames[i], {kSelectLists[i]}, 0};
    }
    part.selectCells[6].name = L"TRIM";
    part.selectCells[7].name = L"Boot";
    constexpr std::array<const wchar_t*, ZEPHLIN_CHECK_SLOTS> kCheckNames{
        L"LOCK",     L"BOD0_WE", L"BOD1_WE", L"IWDT_EN", L"IWDT_WP", L"IWDT_WE", L"IWDT_SLP",
        L"IWDT_STP", L"PC_IOM",  L"RST_EN",  L"SWD_DIS", L"XTAL_EN", L"LVR_EN",  L"CLK_OUT"};
    for (std::size_t k = 0; k < kCheckNames.size(); ++k) {
        part.checkCells[k].name = kCheckNames[k];
    }

    ZephlinContext& record = project.record;
    copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, L"\u4E0A\u6D77\u5DE5\u5382");
    copyTextField(record.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY, L"Customer (R&D)");
    copyTextField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, L"NB4-0042");
    copyTextField(record.projectFile, ZEPHLIN_PATH_CAPACITY, L"motor.kdx");
    copyTextField(record.codeFileName, ZEPHLIN_PATH_CAPACITY, L"motor.hex");
    copyTextField(record.ispCodeName, ZEPHLIN_PATH_CAPACITY, L"Default ISP");
    record.codeSize = 32768;
    record.bufferChecksum = 0xC070;
    const std::array<uint8_t, 6> saved{25, 3, 7, 9, 5, 1};
    std::copy(saved.begin(), saved.end(), record.saveTime);
    record.randomKey = 0x12345678;
    record.atpgKey = 0xABCD;
    record.customerId = 5;
    storeCustomerString(record, "LOT-2025");
    const std::array<uint32_t, 8> selects{2, 1, 1, 0, 2, 1, 0x3A, 0x1F};
    std::copy(selects.begin(), selects.end(), record.selectSettings);
    for (int k = 0; k < ZEPHLIN_CHECK_SLOTS; k += 2) {
        record.checkSettings[k] = 1;
    }
    return project;
}

// A part whose cells are all unused, and a record with only a Part No.
FormProject unusedCellProject() {
    FormProject project{testing::unusedPart(0x8000), blankRecord()};
    copyTextField(project.record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, L"P-1");
    return project;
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
    // No part of the catalogue opens this dialog in the window: look at it here.
    testing::keepShot(dialog, QStringLiteral("customer-en"));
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
    testing::keepShot(dialog, QStringLiteral("customer-zh"));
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

void ProductionDialogsTest::theFormFontFallsBackInItsOrder() {
    QCOMPARE(requestFormFamily({QStringLiteral("Liberation Mono"),
                                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")}),
             QStringLiteral("Courier New"));
    QCOMPARE(requestFormFamily({QStringLiteral("Noto Sans"), QStringLiteral("Liberation Mono"),
                                QStringLiteral("dejavu sans mono")}),
             QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(requestFormFamily({QStringLiteral("Liberation Mono")}),
             QStringLiteral("Liberation Mono"));
    QVERIFY(requestFormFamily({QStringLiteral("Noto Sans")}).isEmpty());

    // The font the form is drawn in here is the one chosen, at 9 points, and
    // has a fixed pitch whatever was installed.
    const QFontInfo used(requestFormFont());
    const QString family = requestFormFamily(QFontDatabase::families());
    if (!family.isEmpty()) {
        QCOMPARE(used.family(), family);
    }
    QVERIFY(used.fixedPitch());
    QCOMPARE(used.pointSize(), 9);
}

void ProductionDialogsTest::formWindowPreviewsAndPrints_data() {
    QTest::addColumn<bool>("everyCellUsed");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("every-cell") << true
                                << QStringList{
                                       // Qt's font subset maps the last two back to
                                       // radicals of the same look: two will do.
                                       QStringLiteral("To +: +\u4E0A\u6D77"),
                                       QStringLiteral("Part No : +NB4-0042"),
                                       QStringLiteral("Option +Boot : +1F"),
                                       QStringLiteral("ISP-memory : +ISP:1.0 k / IAP:5.0 k"),
                                       QStringLiteral("LOCK : +V +PC_IOM : +V"),
                                       QStringLiteral("Customer String +LOT-2025"),
                                       QStringLiteral("KDX Save Time +2025/03/07 09:05:01")};
    QTest::newRow("unused-cells") << false
                                  << QStringList{QStringLiteral("Part No : +P-1"),
                                                 QStringLiteral("MCU Body +Test part"),
                                                 QStringLiteral("Option +\u2014 : +\u2014")};
}

void ProductionDialogsTest::formWindowPreviewsAndPrints() {
    QFETCH(bool, everyCellUsed);
    QFETCH(QStringList, printed);
    const FormProject project = everyCellUsed ? everyCellProject() : unusedCellProject();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    CKDXViewDlg dialog(project.record, project.part, Language::Chinese);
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
    testing::keepShot(dialog, QStringLiteral("form-preview-top-") + name);
    bar->setValue(bar->maximum());
    testing::keepShot(dialog, QStringLiteral("form-preview-end-") + name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString printedPdf = dir.filePath(QStringLiteral("form.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedPdf);
    dialog.printOn(printer);
    QFile pdf(printedPdf);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // Printed through Qt, and exported as zephlin kdx-form exports it.
    const QString kept = testing::shotPath(QStringLiteral("form-print-") + name + ".pdf");
    if (!kept.isEmpty()) {
        QFile::remove(kept);
        QVERIFY(QFile::copy(printedPdf, kept));
        QFile exported(testing::shotPath(QStringLiteral("form-export-") + name + ".pdf"));
        QVERIFY(exported.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> bytes = requestFormPdf(project.record, project.part).bytes;
        exported.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
    }
    if (!testing::pdfReaderInstalled()) {
        QSKIP(testing::kNoPdfReader);
    }
    const std::optional<std::string> read = testing::pdfLayoutText(printedPdf.toStdString());
    QVERIFY(read.has_value());
    const QString text = QString::fromStdString(*read);
    printed << QStringLiteral("veltrix KDX3.0 Request Form v1.2") << QStringLiteral("Liability :")
            << QStringLiteral("veltrix representative :");
    for (const QString& expected : printed) {
        QVERIFY2(text.contains(QRegularExpression(expected)),
                 qPrintable(expected + QStringLiteral(" in\n") + text));
    }
}

void ProductionDialogsTest::everyReachableControlIsNamed() {
    const FormProject project = everyCellProject();
    ZephlinContext record = blankRecord();
    for (const Language language : {Language::English, Language::Chinese}) {
        const CCustomerSettingDlg customer(record, language);
        QCOMPARE(testing::unnamedReachableControls(customer), QString());
        const CGenerateFormDlg question(record, language);
        QCOMPARE(testing::unnamedReachableControls(question), QString());
        const CKDXViewDlg view(project.record, project.part, language);
        QCOMPARE(testing::unnamedReachableControls(view), QString());
    }
}

} // namespace zephlin

QTEST_MAIN(zephlin::ProductionDialogsTest)
