#include "buffer_buttons_test.h"

#include "buffer/widgets/insert_isp_dlg.h"
#include "buffer/widgets/select_area_dlg.h"
#include "common/profile_file.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/qt_path.h"
#include "shell/core/control_ids.h"

#include "tests/support/modal_answers.h"

#include "Zephlin_DLL.h"
#include "support/utf8.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zephlin {
namespace {

using testing::cancelDialog;
using testing::chooseFile;
using testing::ModalAnswers;
using testing::press;

constexpr int kFilePath = 1803;
constexpr int kBufferSize = 1804;

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kUserDefinedIsp = 1105;

// Drags the files onto the window and drops them there, answering Select
// Area with OK.
void dropOnto(CZephlin_APDlg& window, const QMimeData& mime) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    ModalAnswers answers{press(kOk)};
    QApplication::sendEvent(&window, &drop);
    QTRY_VERIFY(answers.allGiven());
}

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

QByteArray bytesOf(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Files by the bytes of their names, which Qt's own file classes cannot name
// when they are not UTF-8.
void writeFile(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

QByteArray readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(bytes);
}

// Waits until the window's watch has seen its file change and the settling
// time after it has passed, then delivers what that started.
void waitForTheWatch(CZephlin_APDlg& window, QSignalSpy& changes) {
    QTRY_VERIFY(changes.count() > 0);
    auto* settling = window.findChild<QTimer*>(QStringLiteral("reloadSettling"));
    QVERIFY(settling != nullptr);
    QTRY_VERIFY(!settling->isActive());
    QCoreApplication::processEvents();
}

QSignalSpy watchOf(CZephlin_APDlg& window) {
    return QSignalSpy(window.findChild<QFileSystemWatcher*>(), &QFileSystemWatcher::fileChanged);
}

} // namespace

void BufferButtonsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void BufferButtonsTest::cleanup() {
    ZephlinUseUsbWriter();
    // Qt lists no file whose name is not UTF-8, so its folder removal would
    // leave those behind.
    std::filesystem::remove_all(fileSystemPathOf(dir_->path()));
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

std::unique_ptr<CZephlin_APDlg> BufferButtonsTest::openActiveWindow() {
    auto window = openWindow();
    if (window) {
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            return nullptr;
        }
    }
    return window;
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
        ModalAnswers answers{cancelDialog()};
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
    dropOnto(*window, mime);
    QTRY_COMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"));
    QCOMPARE(field(*window, kFilePath), path);
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("40"));
}

void BufferButtonsTest::saveKdxRemembersItsFolderOnlyAfterASave() {
    const QString earlier = dir_->filePath(QStringLiteral("earlier")) + QLatin1Char('/');
    file(QStringLiteral("Setting.ini"), "[Setting]\r\nSaveKDXPath=" + earlier.toUtf8() + "\r\n");
    const QString code = file(QStringLiteral("code.bin"), QByteArray(64, '\x3C'));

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
        ModalAnswers answers{chooseFile(project), cancelDialog()};
        click(*window, ids::kSaveKdx);
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Save KDX =>Pass\n"));
    QVERIFY(QFile::exists(project));
    window->reject();
    QCOMPARE(storedSaveKdxFolder(), projects + QLatin1Char('/'));
}

void BufferButtonsTest::aNameThatIsNotUtf8IsLoadedAndSavedUnderThatName() {
    auto window = openWindow();
    QVERIFY(window);
    const std::string folder = fileSystemPathOf(dir_->path());
    const std::string code = folder + "/code\xFF.bin";
    const QByteArray bytes("\x10\x20\x30\x40", 4);
    writeFile(code, bytes);
    CodeBuffer& buffer = window->workspace().buffer();

    // Dropped, as a file manager hands it over: the URL carries the byte.
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"),
                 "file://" + QByteArray::fromStdString(code).toPercentEncoding("/") + "\r\n");
    dropOnto(*window, mime);
    QTRY_COMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n"));
    QCOMPARE(buffer.loadRecord(kMainPage).filePath, utf8::toWide(code));
    QCOMPARE(widePathOf(field(*window, kFilePath)), utf8::toWide(code));
    QCOMPARE(bytesOf(buffer.readArea(kMainPage)), bytes);
    QCOMPARE(std::wstring(window->workspace().record().codeFileName),
             std::wstring(L"code\xDCFF.bin"));

    // Named on the command line.
    window->loadFileAtStart(qtPathOfBytes(code));
    QVERIFY(logOf(*window).endsWith(QStringLiteral("001 - Load File =>Pass\n")));

    // Saved under a name typed with the same byte.
    const std::string saved = folder + "/saved\xFF.bin";
    {
        ModalAnswers answers{chooseFile(qtPathOfBytes(saved))};
        click(*window, ids::kSaveBuffer);
        QVERIFY(answers.allGiven());
    }
    QVERIFY(logOf(*window).endsWith(QStringLiteral("002 - Save Buffer =>Pass\n")));
    QCOMPARE(readFile(saved), bytes);

    // A user ISP file of such a name, as the Insert ISP-code dialog takes it.
    const std::string isp = folder + "/boot\xFF.hex";
    writeFile(isp, ":0400000001020304F2\r\n:00000001FF\r\n");
    {
        ModalAnswers answers{[&isp](QWidget* modal) {
            auto* dialog = qobject_cast<CInsertISPDlg*>(modal);
            QVERIFY(dialog != nullptr);
            findControl<QAbstractButton>(dialog, kUserDefinedIsp)->click();
            dialog->setUserFile(qtPathOfBytes(isp));
            findControl<QAbstractButton>(dialog, kOk)->click();
        }};
        click(*window, ids::kInsertIspCode);
        QVERIFY(answers.allGiven());
    }
    QVERIFY2(logOf(*window).endsWith(QStringLiteral("003 - Insert ISP-code =>Pass\n")),
             qPrintable(logOf(*window)));
    QCOMPARE(std::wstring(window->workspace().record().ispCodeName),
             std::wstring(L"boot\xDCFF.hex"));
}

void BufferButtonsTest::aFileRewrittenWhileAutoReloadIsTickedIsReloaded() {
    auto window = openActiveWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.bin"), QByteArray(16, '\x01'));
    window->loadFileAtStart(path);
    findControl<QCheckBox>(window.get(), ids::kAutoReload)->click();
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Auto Reload =>Pass\n"));

    // A rebuild writes the file again while the window stays active.
    file(QStringLiteral("code.bin"), QByteArray(24, '\x02'));
    QTRY_COMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Auto Reload =>Pass\n"
                                                "002 - Auto Reload =>Pass\n"));
    QCOMPARE(bytesOf(window->workspace().buffer().readArea(kMainPage)), QByteArray(24, '\x02'));
    QCOMPARE(field(*window, kBufferSize), QStringLiteral("24"));
}

void BufferButtonsTest::activatingTheWindowReloadsAChangedFileOnce() {
    auto window = openActiveWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.bin"), QByteArray(16, '\x01'));
    window->loadFileAtStart(path);
    findControl<QCheckBox>(window.get(), ids::kAutoReload)->click();
    const QString loaded = QStringLiteral("000 - Load File =>Pass\n001 - Auto Reload =>Pass\n");
    QCOMPARE(logOf(*window), loaded);

    // The user works in another program, which changes the file.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QSignalSpy changes = watchOf(*window);
    file(QStringLiteral("code.bin"), QByteArray(20, '\x03'));
    // The change is seen; an inactive window leaves the reload to its
    // activation.
    waitForTheWatch(*window, changes);
    QCOMPARE(logOf(*window), loaded);

    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(logOf(*window), loaded + QStringLiteral("002 - Auto Reload =>Pass\n"));
    QCOMPARE(bytesOf(window->workspace().buffer().readArea(kMainPage)), QByteArray(20, '\x03'));

    // Coming back again with the file as it was reloads nothing.
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCoreApplication::processEvents(); // the reload an activation queues
    QCOMPARE(logOf(*window), loaded + QStringLiteral("002 - Auto Reload =>Pass\n"));
}

void BufferButtonsTest::theWindowsOwnDialogsClosingReloadNothing() {
    auto window = openActiveWindow();
    QVERIFY(window);
    const QString path = file(QStringLiteral("code.bin"), QByteArray(16, '\x01'));
    window->loadFileAtStart(path);
    findControl<QCheckBox>(window.get(), ids::kAutoReload)->click();
    {
        ModalAnswers answers{chooseFile(path), press(kOk)};
        click(*window, ids::kLoadFile);
        QVERIFY(answers.allGiven());
    }
    {
        ModalAnswers answers{press(kCancel)};
        click(*window, ids::kInsertIspCode);
        QVERIFY(answers.allGiven());
    }
    // The window manager gives the window its activation back once a dialog
    // has closed, after the action that opened it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCoreApplication::processEvents(); // the reload an activation queues
    QCOMPARE(logOf(*window), QStringLiteral("000 - Load File =>Pass\n001 - Auto Reload =>Pass\n"
                                            "002 - Load File =>Pass\n"
                                            "003 - Insert ISP-code =>Cancel\n"));
}

} // namespace zephlin

QTEST_MAIN(zephlin::BufferButtonsTest)
