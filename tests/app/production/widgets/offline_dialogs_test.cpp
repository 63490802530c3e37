// Typed input through the real controls, the enabling rules as the widgets
// show them, and the Read Info dialog's read-only fields. Screenshots of both
// dialogs in both languages go to ZEPHLIN_SHOTS when it names a folder.
#include "offline_dialogs_test.h"

#include "common/widgets/control_placement.h"
#include "production/core/read_info_sheet.h"
#include "production/widgets/offline_mode_dlg.h"
#include "production/widgets/read_info_dlg.h"
#include "shell/core/part_catalogue.h"

#include "tests/support/unused_part.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace zephlin {
namespace {

namespace id = offline_ids;

void shoot(QWidget& dialog, const QString& name) {
    const QString folder = qEnvironmentVariable("ZEPHLIN_SHOTS");
    if (!folder.isEmpty()) {
        dialog.show();
        dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

ZephlinBodyInfo ispPart() {
    ZephlinBodyInfo part = testing::unusedPart(0x8000, 0x1800);
    part.chipType = 21;
    part.selectCells[0] = {L"BOR", {L"2.0V,2.7V,3.8V"}, 0};
    part.checkCells[0].name = L"WDT";
    return part;
}

} // namespace

void OffLineDialogsTest::typedEntriesReachTheRecordAndClampWithABeep() {
    const ZephlinBodyInfo part = ispPart();
    ZephlinContext record{};
    resetPartFields(record, part);
    for (const Language language : {Language::English, Language::Chinese}) {
        OffLineModeModel model(record, part, true);
        COffLineModeDlg dialog(model, language, [](QWidget*) {});
        shoot(dialog, language == Language::English ? QStringLiteral("offline-mode-en")
                                                    : QStringLiteral("offline-mode-zh"));
    }
    OffLineModeModel model(record, part, true);
    COffLineModeDlg dialog(model, Language::English, [](QWidget*) {});
    QSignalSpy beeps(&dialog, &COffLineModeDlg::errorBeep);
    auto* counter = findControl<QLineEdit>(&dialog, id::kMaxCounter);
    counter->selectAll();
    QTest::keyClicks(counter, QStringLiteral("7x0000"));
    QCOMPARE(counter->text(), QStringLiteral("65535"));
    QCOMPARE(record.maxCounter, 65535);
    QCOMPARE(beeps.count(), 1);

    auto* enable = findControl<QCheckBox>(&dialog, id::kEnableSerial);
    auto* start = findControl<QLineEdit>(&dialog, id::kStartAddress);
    QVERIFY(!start->isEnabled());
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    QVERIFY(start->isEnabled());
    QCOMPARE(record.offlineFlags, ZEPHLIN_OFFLINE_SERIAL_ENABLED);
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("9g000"));
    QCOMPARE(start->text(), QStringLiteral("00007FF0"));
    QCOMPARE(beeps.count(), 2);
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("1a0"));
    QCOMPARE(start->text(), QStringLiteral("1A0"));
    QCOMPARE(findControl<QLineEdit>(&dialog, id::kEndAddress)->text(), QStringLiteral("000001AF"));

    findControl<QRadioButton>(&dialog, id::kSecondAreaRadio)->click();
    QCOMPARE(start->text(), QStringLiteral("000017F0"));
    QCOMPARE(findControl<QRadioButton>(&dialog, id::kSecondAreaRadio)->text(),
             QStringLiteral("IAP/ISP"));
    QTest::keyClicks(findControl<QLineEdit>(&dialog, id::kSerialString), QStringLiteral("SN-1"));
    QCOMPARE(record.serialString[2], '-');
    findControl<QPushButton>(&dialog, id::kCancel)->click();
    // Cancel keeps what was entered.
    QCOMPARE(record.maxCounter, 65535);
    QCOMPARE(record.serialAddress, 0x17F0u);
}

void OffLineDialogsTest::withoutBytesOnlyCancelAndReadInfoAreOn() {
    const ZephlinBodyInfo part = testing::unusedPart(0x8000);
    ZephlinContext record{};
    resetPartFields(record, part);
    record.offlineFlags = ZEPHLIN_OFFLINE_SERIAL_ENABLED;
    OffLineModeModel model(record, part, false);
    int reads = 0;
    COffLineModeDlg dialog(model, Language::English, [&reads](QWidget*) { ++reads; });
    for (const int control :
         {id::kOk, id::kMaxCounter, id::kEnableSerial, id::kAutoIncrement, id::kSerialString,
          id::kSerialNumber, id::kStartAddress, id::kMainAreaRadio}) {
        QVERIFY2(!findControl(&dialog, control)->isEnabled(), qPrintable(QString::number(control)));
    }
    QVERIFY(findControl(&dialog, id::kCancel)->isEnabled());
    QVERIFY(findControl(&dialog, id::kSecondAreaRadio)->isHidden());
    findControl<QPushButton>(&dialog, id::kReadInfo)->click();
    QCOMPARE(reads, 1);
}

void OffLineDialogsTest::readInfoShowsTheSheetReadOnly() {
    const ZephlinBodyInfo part = ispPart();
    ZephlinContext info{};
    info.chipIndex = 0;
    info.offlineFlags = 0x43;
    info.maxCounter = 3;
    info.currentCounter = 2;
    info.checkSettings[0] = 1;
    std::memset(info.serialString, 0xFF, sizeof info.serialString);
    std::memcpy(info.serialString, "ABC", 3);
    const PartCatalogue catalogue(&part, 1);
    for (const Language language : {Language::English, Language::Chinese}) {
        CReadInfoDlg dialog(describeReadInfo(info, catalogue, language), language);
        shoot(dialog, language == Language::English ? QStringLiteral("read-info-en")
                                                    : QStringLiteral("read-info-zh"));
        auto* counter = findControl<QLineEdit>(&dialog, read_info_ids::kCurrentCounter);
        QCOMPARE(counter->text(), QStringLiteral("2"));
        QVERIFY(counter->isReadOnly());
        auto* enabled = findControl<QCheckBox>(&dialog, read_info_ids::kSerialEnabledBox);
        QVERIFY(enabled->isChecked());
        QVERIFY(!enabled->isEnabled());
        QVERIFY(findControl<QCheckBox>(&dialog, read_info_ids::kCheckBox0)->isChecked());
        QCOMPARE(findControl<QLineEdit>(&dialog, read_info_ids::kSerialString)->text().size(), 12);
    }
}

} // namespace zephlin

QTEST_MAIN(zephlin::OffLineDialogsTest)
