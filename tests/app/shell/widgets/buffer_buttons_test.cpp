#include "buffer_buttons_test.h"

#include "buffer/widgets/insert_isp_dlg.h"
#include "buffer/widgets/select_area_dlg.h"
#include "common/profile_file.h"
#include "common/widgets/control_placement.h"
#include "shell/core/control_ids.h"

#include "tests/support/modal_answers.h"

#include "Zephlin_DLL.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace zephlin {
namespace {

using testing::ModalAnswers;
using testing::press;

constexpr int kFilePath = 1803;
constexpr int kBufferSize = 1804;

ModalAnswers::Answer chooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // Typed into the file name field, as an operator types it: a
        // selection made while the folder still loads would not hold.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

constexpr int kOk = 1;
constexpr int kCancel = 2;

void click(CZephlin_APDlg& window, int id) {
    auto* button = findControl<QAbstractButton>(&window, id);
    QVERIFY2(button != nullptr && button->isEnabled(), qPrintable(QString::number(id)));
    button->click();
}

QString logOf(CZephlin_APDlg& window) {
    return findControl<QPlainTextEdit>(&window, ids::kLog)
        ->toPlainText()
        .remove(QRegularExpression(QStringLiteral("   \\[[0-9]+\\.[0-9]{3}\"\\]")));
}

QString field(CZephlin_APDlg& window, int id) {
    return findControl<QLineEdit>(&window, id)->text();
}

bool enabled(CZephlin_APDlg& window, int id) {
    return findControl(&window, id)->isEnabled();
}

} // namespace

void BufferButtonsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void BufferButtonsTest::cleanup() {
    ZephlinUseUsbWriter();
    dir_.reset();
}

std::unique_ptr<CZephlin_APDlg> BufferButtonsTest::openWindow() {
    ZephlinSimulatorOptions options{};
    options.structSize = sizeof options;
    if (ZephlinUseSimulatedWriter(&options, nullptr, 0) != 1) {
        return nullptr;
    }
    MainWindowOptions windowOptions;
    windowOptions.programFolder = dir_->path().toStdWString();
    auto window = std::make_unique<CZephlin_APDlg>(windowOptions);
    QCoreApplication::processEvents();
    return window;
}

QString BufferButtonsTest::storedSaveKdxFolder() const {
    const ProfileFile settings(dir_->filePath(QStringLiteral("Setting.ini")).toStdWString());
    return QString::fromStdWString(settings.readString(L"Setting", L"SaveKDXPath", L"NULL", 1024));
}

QString BufferButtonsTest::file(const QString& name, const QByteArray& bytes) const {
    QString path = dir_->filePath(name);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(bytes);
    }
    return path;
}

void BufferButtonsTest::loadFileThroughItsDialogsFillsThePageAndEnablesTheButtons() {
    auto window = openWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.hex"),
                              ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n");
    QVERIFY(!enabled(*window, ids::kSaveBuffer));
    ModalAnswers answers{chooseFile(path), press(kOk)};
    click(*window, ids::kLoadFile);
    QVERIFY(answers.allGiven());
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"));
    QCOMPARE(field(*window, kFilePath), path);
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("16"));
    for (const int id : {ids::kSaveBuffer, ids::kProgram, ids::kVerify, ids::kAuto}) {
        QVERIFY2(enabled(*window, id), qPrintable(QString::number(id)));
    }
    QCOMPARE(window->lastFolders().get(DialogFolder::LoadFile),
             (dir_->path() + QLatin1Char('/')).toStdWString());
}

void BufferButtonsTest::cancellingSelectAreaLogsCancelAndKeepsThePage() {
    auto window = openWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.bin"), QByteArray(8, '\x01'));
    {
        ModalAnswers answers{chooseFile(path), press(kCancel)};
        click(*window, ids::kLoadFile);
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Cancel\n"));
    QVERIFY(field(*window, kFilePath).isEmpty());
    QVERIFY(!enabled(*window, ids::kSaveBuffer));
    // A cancelled file dialog logs nothing at all.
    {
        ModalAnswers answers{[](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); }};
        click(*window, ids::kLoadFile);
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Cancel\n"));
}

void BufferButtonsTest::aDamagedHexFileLogsItsLineAndKeepsThePage() {
    auto window = openWindow();
    QVERIFY(window);
    const QString good = file(QStringLiteral("good.bin"), QByteArray(8, '\x01'));
    window->loadFileAtStart(good);
    const QString damaged =
        file(QStringLiteral("damaged.hex"), ":0100000011EE\r\n:0100010022DD\r\n:00000001FF\r\n");
    ModalAnswers answers{chooseFile(damaged), press(kOk)};
    click(*window, ids::kLoadFile);
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"
                                            "001 - Load File =>HEX record error (line 2)\n"));
    QCOMPARE(field(*window, kFilePath), good);
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("8"));
}

void BufferButtonsTest::aFileNamedAtStartLoadsWithoutQuestions() {
    auto window = openWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("start.bin"), QByteArray(300, '\x5A'));
    window->loadFileAtStart(path);
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"));
    QCOMPARE(field(*window, kFilePath), path);
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("300"));
    QVERIFY(enabled(*window, ids::kAuto));
}

void BufferButtonsTest::saveBufferWritesThePageToTheChosenFile() {
    auto window = openWindow();
    QVERIFY(window);
    const QByteArray bytes("\x00\x01\x02\xFF\x7E", 5);
    window->loadFileAtStart(file(QStringLiteral("code.bin"), bytes));
    const QString target = dir_->filePath(QStringLiteral("saved"));
    ModalAnswers answers{chooseFile(target)};
    click(*window, ids::kSaveBuffer);
    QVERIFY(answers.allGiven());
    // The dialog adds the default extension to a name without one.
    QFile saved(target + QStringLiteral(".bin"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Save Buffer =>Pass\n"));
}

void BufferButtonsTest::insertIspCodeShowsTheBuiltInCodeAndTheRaisedSettings() {
    auto window = openWindow();
    QVERIFY(window);
    QVERIFY(enabled(*window, ids::kInsertIspCode));
    {
        ModalAnswers answers{press(kCancel)};
        click(*window, ids::kInsertIspCode);
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Insert ISP-code =>Cancel\n"));
    const uint32_t ispMemoryBefore = window->workspace().record().selectSettings[0];
    {
        ModalAnswers answers{press(kOk)};
        click(*window, ids::kInsertIspCode);
    }
    QCOMPARE(logOf(*window),
             QStringLiteral("000 - Insert ISP-code =>Cancel\n001 - Insert ISP-code =>Pass\n"));
    QCOMPARE(field(*window, kFilePath), QStringLiteral("Default ISP"));
    QVERIFY(field(*window, kBufferSize).toInt() > 0);
    QVERIFY(window->workspace().record().selectSettings[0] != ispMemoryBefore);
    QVERIFY(enabled(*window, ids::kSaveBuffer) && enabled(*window, ids::kProgram));
}

void BufferButtonsTest::tickingAutoReloadReloadsTheChangedFileAtOnce() {
    auto window = openWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.bin"), QByteArray(16, '\x01'));
    window->loadFileAtStart(path);
    file(QStringLiteral("code.bin"), QByteArray(32, '\x02'));
    findControl<QCheckBox>(window.get(), ids::kAutoReload)->click();
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Auto Reload =>Pass\n"));
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("32"));
    QCOMPARE(field(*window, kFilePath), path);
    QVERIFY(!enabled(*window, ids::kEnableModifyBuffer));
}

void BufferButtonsTest::aDroppedFileLoadsThroughSelectArea() {
    auto window = openWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("dropped.bin"), QByteArray(40, '\x11'));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    ModalAnswers answers{press(kOk)};
    QApplication::sendEvent(window.get(), &drop);
    QTRY_VERIFY(answers.allGiven());
    QTRY_COMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"));
    QCOMPARE(field(*window, kFilePath), path);
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("40"));
}

void BufferButtonsTest::saveKdxRemembersItsFolderOnlyAfterASave() {
    const QString earlier = dir_->filePath(QStringLiteral("earlier")) + QLatin1Char('/');
    file(QStringLiteral("Setting.ini"), "[Setting]\r\nSaveKDXPath=" + earlier.toUtf8() + "\r\n");
    const QString code = file(QStringLiteral("code.bin"), QByteArray(64, '\x3C'));
    const auto reject = [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };

    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("projects")));
    const QString projects = dir_->filePath(QStringLiteral("projects"));
    auto window = openWindow();
    QVERIFY(window);
    window->loadFileAtStart(code);
    {
        // Another folder looked at in the save dialog, then Cancel.
        ModalAnswers answers{[&projects](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            dialog->setDirectory(projects);
            dialog->reject();
        }};
        click(*window, ids::kSaveKdx);
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Save KDX =>Cancel\n"));
    window->reject(); // closed through its cancel path, which stores the folders
    QCOMPARE(storedSaveKdxFolder(), earlier);

    const QString project = projects + QStringLiteral("/app.kdx");
    window = openWindow();
    window->loadFileAtStart(code);
    {
        // The save dialog, then the request-form question, declined.
        ModalAnswers answers{chooseFile(project), reject};
        click(*window, ids::kSaveKdx);
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Save KDX =>Pass\n"));
    QVERIFY(QFile::exists(project));
    window->reject();
    QCOMPARE(storedSaveKdxFolder(), projects + QLatin1Char('/'));
}

} // namespace zephlin

QTEST_MAIN(zephlin::BufferButtonsTest)
