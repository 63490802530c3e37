// Typed input through the real controls, the enabling rules as the widgets
// show them, and the Read Info dialog's read-only fields; then the window's
// Off-Line Mode and Read Info over a workspace on the simulated writer, the
// dialogs answered as an operator answers them. Screenshots of both dialogs
// in both languages go to ZEPHLIN_SHOTS when it names a folder.
#include "offline_dialogs_test.h"

#include "common/widgets/control_placement.h"
#include "production/core/read_info_sheet.h"
#include "production/widgets/offline_mode_dlg.h"
#include "production/widgets/offline_mode_handler.h"
#include "production/widgets/read_info_dlg.h"
#include "shell/core/part_catalogue.h"

#include "tests/support/accessible_controls.h"
#include "tests/support/modal_answers.h"
#include "tests/support/test_workspace.h"
#include "tests/support/unused_part.h"
#include "tests/support/widget_shots.h"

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

using testing::ModalAnswers;
using testing::SimulatedWriterScope;
using testing::TestWorkspace;

// Part 0 with a kilobyte in its main-area buffer, as Load File leaves it.
void loadBuffer(Workspace& workspace) {
    workspace.selectPart(0);
    CodeBuffer& buffer = workspace.buffer();
    QVERIFY(buffer.setArea(kMainPage, std::vector<uint8_t>(1024, 0x5A)));
    buffer.loadRecord(kMainPage).state = LoadState::SingleFile;
}

// Replaces an edit's text by typing, as an operator does.
void retype(QWidget* dialog, int id, const QString& text) {
    auto* edit = findControl<QLineEdit>(dialog, id);
    QVERIFY(edit != nullptr && edit->isEnabled());
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void tick(QWidget* dialog, int id) {
    auto* box = findControl<QCheckBox>(dialog, id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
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
        testing::keepShot(dialog, language == Language::English
                                      ? QStringLiteral("offline-mode-en")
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
        testing::keepShot(dialog, language == Language::English ? QStringLiteral("read-info-en")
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

void OffLineDialogsTest::everyReachableControlIsNamed() {
    const ZephlinBodyInfo part = ispPart();
    const PartCatalogue catalogue(&part, 1);
    ZephlinContext record{};
    resetPartFields(record, part);
    ZephlinContext info{};
    std::memset(info.serialString, 0xFF, sizeof info.serialString);
    for (const Language language : {Language::English, Language::Chinese}) {
        OffLineModeModel model(record, part, true);
        model.setSerialEnabled(true);
        const COffLineModeDlg offline(model, language, [](QWidget*) {});
        QCOMPARE(testing::unnamedReachableControls(offline), QString());
        const CReadInfoDlg readInfo(describeReadInfo(info, catalogue, language), language);
        QCOMPARE(testing::unnamedReachableControls(readInfo), QString());
    }
}

void OffLineDialogsTest::cancelKeepsTheEditsAndWritesNoLogLine() {
    const SimulatedWriterScope writer;
    QVERIFY2(writer.selected(), writer.error().c_str());
    TestWorkspace workspace;
    loadBuffer(*workspace);
    ModalAnswers answers{[](QWidget* dialog) {
        retype(dialog, id::kMaxCounter, QStringLiteral("42"));
        findControl<QPushButton>(dialog, id::kCancel)->click();
    }};
    runOffLineMode(*workspace, nullptr);
    QVERIFY(answers.allGiven());
    QVERIFY(workspace.log().empty());
    QCOMPARE(workspace->log().sequenceNumber(), 0u);
    QCOMPARE(workspace->record().maxCounter, 42);
}

void OffLineDialogsTest::readInfoOfAnEmptyWriterOpensNoDialog() {
    const SimulatedWriterScope writer;
    QVERIFY2(writer.selected(), writer.error().c_str());
    TestWorkspace workspace;
    loadBuffer(*workspace);
    int opened = 0;
    const ModalAnswers answers{[&opened](QWidget* dialog) {
        ++opened;
        qobject_cast<QDialog*>(dialog)->reject();
    }};
    runReadInfo(*workspace, nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(opened, 0);
    QVERIFY2(workspace.log().starts_with(L"000 - Read Info =>Info is empty   ["),
             qPrintable(QString::fromStdWString(workspace.log())));
}

void OffLineDialogsTest::serialControlsLeftDisabledStillSendWhatWasTyped() {
    const SimulatedWriterScope writer;
    QVERIFY2(writer.selected(), writer.error().c_str());
    TestWorkspace workspace;
    loadBuffer(*workspace);
    {
        ModalAnswers answers{[](QWidget* dialog) {
            retype(dialog, id::kMaxCounter, QStringLiteral("7"));
            tick(dialog, id::kEnableSerial);
            retype(dialog, id::kSerialString, QStringLiteral("SN-"));
            retype(dialog, id::kSerialNumber, QStringLiteral("1234abcd"));
            retype(dialog, id::kStartAddress, QStringLiteral("7000"));
            tick(dialog, id::kEnableSerial);
            for (const int control : {id::kSerialString, id::kSerialNumber, id::kStartAddress}) {
                QVERIFY(!findControl(dialog, control)->isEnabled());
            }
            findControl<QPushButton>(dialog, id::kOk)->click();
        }};
        runOffLineMode(*workspace, nullptr);
        QVERIFY(answers.allGiven());
    }
    QVERIFY2(workspace.log().starts_with(L"000 - Off-Line Mode =>Pass   ["),
             qPrintable(QString::fromStdWString(workspace.log())));

    // What the writer holds, as its Read Info dialog shows it.
    QStringList shown;
    bool enabledTicked = true;
    ModalAnswers answers{[&](QWidget* dialog) {
        for (const int field : {read_info_ids::kSerialString, read_info_ids::kSerialNumber,
                                read_info_ids::kSerialAddress, read_info_ids::kMaxCounter}) {
            shown.append(findControl<QLineEdit>(dialog, field)->text());
        }
        enabledTicked =
            findControl<QCheckBox>(dialog, read_info_ids::kSerialEnabledBox)->isChecked();
        qobject_cast<QDialog*>(dialog)->reject();
    }};
    runReadInfo(*workspace, nullptr);
    QVERIFY(answers.allGiven());
    QCOMPARE(shown, (QStringList{QStringLiteral("SN-") + QString(9, QChar(0xFFFF)),
                                 QStringLiteral("0x1234ABCD"), QStringLiteral("0x00007000"),
                                 QStringLiteral("7")}));
    QVERIFY(!enabledTicked);
}

} // namespace zephlin

QTEST_MAIN(zephlin::OffLineDialogsTest)
