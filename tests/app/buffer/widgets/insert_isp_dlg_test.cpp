// The Insert ISP-code dialog driven through its controls' identifiers.
#include "insert_isp_dlg_test.h"

#include "buffer/widgets/insert_isp_dlg.h"
#include "common/widgets/control_placement.h"

#include "tests/support/accessible_controls.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace zephlin {
namespace {

template <typename Widget> Widget* control(const QDialog& dialog, int id) {
    auto* found = findControl<Widget>(&dialog, id);
    Q_ASSERT(found != nullptr);
    return found;
}

QRadioButton* builtIn(const QDialog& d) {
    return control<QRadioButton>(d, 1104);
}
QRadioButton* userDefined(const QDialog& d) {
    return control<QRadioButton>(d, 1105);
}
QPushButton* browse(const QDialog& d) {
    return control<QPushButton>(d, 1107);
}
QCheckBox* fill(const QDialog& d) {
    return control<QCheckBox>(d, 1794);
}
QRadioButton* zeros(const QDialog& d) {
    return control<QRadioButton>(d, 1799);
}
QRadioButton* ones(const QDialog& d) {
    return control<QRadioButton>(d, 1800);
}
QPushButton* ok(const QDialog& d) {
    return control<QPushButton>(d, 1);
}

} // namespace

void InsertIspDlgTest::opensOnTheBuiltInCodeWithTheLoadButtonOff() {
    CInsertISPDlg dialog(1, FillMode::None, Language::English, QString());
    QVERIFY(builtIn(dialog)->isEnabled() && builtIn(dialog)->isChecked());
    QVERIFY(!browse(dialog)->isEnabled());
    QTest::mouseClick(userDefined(dialog), Qt::LeftButton);
    QVERIFY(browse(dialog)->isEnabled());
    QTest::mouseClick(builtIn(dialog), Qt::LeftButton);
    QVERIFY(!browse(dialog)->isEnabled());
    QVERIFY(!fill(dialog)->isChecked() && ones(dialog)->isChecked());
    ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.choice().builtIn);
    QCOMPARE(dialog.choice().fillMode, FillMode::None);
}

void InsertIspDlgTest::chipType21OpensOnTheUserFile() {
    CInsertISPDlg dialog(21, FillMode::None, Language::English, QString());
    QVERIFY(!builtIn(dialog)->isEnabled());
    QVERIFY(userDefined(dialog)->isChecked());
    QVERIFY(browse(dialog)->isEnabled());
}

void InsertIspDlgTest::okWithoutAUserFileKeepsTheDialogOpen() {
    CInsertISPDlg dialog(4, FillMode::None, Language::English, QString());
    dialog.show();
    QTest::mouseClick(userDefined(dialog), Qt::LeftButton);
    ok(dialog)->click();
    QVERIFY(dialog.isVisible());
    dialog.setUserFile(QStringLiteral("/firmware/isp.hex"));
    QCOMPARE(control<QLineEdit>(dialog, 1026)->text(), QStringLiteral("/firmware/isp.hex"));
    ok(dialog)->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.choice().userFile, std::wstring(L"/firmware/isp.hex"));
    QVERIFY(!dialog.choice().builtIn);
}

void InsertIspDlgTest::aFilledPageShowsItsFillTickedAndDisabled() {
    CInsertISPDlg dialog(1, FillMode::Zeros, Language::English, QString());
    QVERIFY(fill(dialog)->isChecked() && zeros(dialog)->isChecked());
    QVERIFY(!fill(dialog)->isEnabled());
    QVERIFY(!zeros(dialog)->isEnabled() && !ones(dialog)->isEnabled());
    ok(dialog)->click();
    QCOMPARE(dialog.choice().fillMode, FillMode::Zeros);
}

void InsertIspDlgTest::fillValuesFollowTheFillBox() {
    CInsertISPDlg dialog(1, FillMode::None, Language::English, QString());
    QVERIFY(fill(dialog)->isEnabled() && !zeros(dialog)->isEnabled());
    QTest::mouseClick(fill(dialog), Qt::LeftButton);
    QVERIFY(zeros(dialog)->isEnabled() && ones(dialog)->isEnabled());
    QTest::mouseClick(zeros(dialog), Qt::LeftButton);
    ok(dialog)->click();
    QCOMPARE(dialog.choice().fillMode, FillMode::Zeros);
}

void InsertIspDlgTest::chineseTextsAndNamedControls() {
    CInsertISPDlg dialog(1, FillMode::None, Language::Chinese, QString());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("插入ISP代码"));
    QCOMPARE(builtIn(dialog)->text(), QStringLiteral("veltrix提供的ISP代码"));
    QCOMPARE(userDefined(dialog)->text(), QStringLiteral("用户自定义的ISP代码"));
    QCOMPARE(browse(dialog)->text(), QStringLiteral("打开文件"));
    QCOMPARE(fill(dialog)->text(), QStringLiteral("填充未使用的字节"));
    QCOMPARE(ok(dialog)->text(), QStringLiteral("确定"));
    QAccessibleInterface* path =
        QAccessible::queryAccessibleInterface(control<QLineEdit>(dialog, 1026));
    QCOMPARE(path->text(QAccessible::Name), QStringLiteral("ISP代码文件"));
}

void InsertIspDlgTest::everyReachableControlIsNamed() {
    for (const Language language : {Language::English, Language::Chinese}) {
        for (const uint32_t chipType : {1U, 21U}) {
            CInsertISPDlg dialog(chipType, FillMode::None, language, QString());
            QCOMPARE(testing::unnamedReachableControls(dialog), QString());
        }
    }
}

} // namespace zephlin

QTEST_MAIN(zephlin::InsertIspDlgTest)
