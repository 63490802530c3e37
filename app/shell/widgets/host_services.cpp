#include "shell/widgets/host_services.h"

#include "common/widgets/qt_path.h"
#include "common/widgets/qt_text.h"
#include "production/core/project_export_command.h"
#include "shell/widgets/runner_host.h"

#include "Zephlin_DLL.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <cwchar>

namespace zephlin {
namespace {

WindowHostServices& servicesOf(void* userData) {
    return *static_cast<WindowHostServices*>(userData);
}

int32_t askYesNo(void* userData, const wchar_t* question) {
    return servicesOf(userData).askYesNo(QString::fromWCharArray(question)) ? ZEPHLIN_ANSWER_YES
                                                                            : ZEPHLIN_ANSWER_NO;
}

void showMessage(void* userData, const wchar_t* text, int32_t kind) {
    servicesOf(userData).showMessage(QString::fromWCharArray(text), kind == ZEPHLIN_MESSAGE_STOP);
}

QString textOf(const wchar_t* text) {
    return text != nullptr ? QString::fromWCharArray(text) : QString();
}

int32_t chooseSaveFile(void* userData, const ZephlinSaveFileRequest* request, wchar_t* path,
                       size_t pathCapacity) {
    if (request == nullptr || path == nullptr) {
        return 0;
    }
    const std::wstring chosen = widePathOf(servicesOf(userData).chooseSaveFile(
        textOf(request->filterText), textOf(request->defaultExtension),
        request->startFolder != nullptr ? qtPathOfWide(request->startFolder) : QString(),
        request->confirmOverwrite == 1));
    // The dialog takes only paths a project can be loaded from, far shorter
    // than the library's buffer; the bound guards the copy all the same.
    if (chosen.empty() || chosen.size() >= pathCapacity) {
        return 0;
    }
    std::wmemcpy(path, chosen.c_str(), chosen.size() + 1);
    return 1;
}

// The save dialog of Save KDX. A path too long to load the project from
// again is an input error, told in a message box while the dialog stays open
// for another name, rather than a save that fails once it has closed.
class ProjectSaveDialog : public QFileDialog {
public:
    ProjectSaveDialog(QWidget* parent, const QString& startFolder, const QString& filter,
                      Language language)
        : QFileDialog(parent, QString(), startFolder, filter), language_(language) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !projectPathFits(widePathOf(chosen.constFirst()))) {
            QMessageBox::warning(this, windowTitle(), toQString(projectPathTooLongText(language_)));
            return;
        }
        QFileDialog::accept();
    }

private:
    Language language_;
};

} // namespace

WindowHostServices::WindowHostServices(QWidget* window, WindowRunnerHost& runnerHost)
    : QObject(window), window_(window), runnerHost_(runnerHost) {
    ZephlinHostServices services{};
    services.structSize = sizeof(ZephlinHostServices);
    services.userData = this;
    services.askYesNo = zephlin::askYesNo;
    services.showMessage = zephlin::showMessage;
    services.chooseSaveFile = zephlin::chooseSaveFile;
    ZephlinSetHostServices(&services);
    installed_ = this;
}

WindowHostServices::~WindowHostServices() {
    if (installed_ == this) {
        ZephlinSetHostServices(nullptr);
        installed_ = nullptr;
    }
}

void WindowHostServices::onWindowThread(const std::function<void()>& box) {
    pending_ = &box;
    if (QThread::currentThread() == thread()) {
        showPending();
    } else {
        QMetaObject::invokeMethod(this, "showPending", Qt::BlockingQueuedConnection);
    }
    pending_ = nullptr;
}

void WindowHostServices::showPending() {
    const WindowRunnerHost::InputForDialog answerable(runnerHost_);
    (*pending_)();
}

bool WindowHostServices::askYesNo(const QString& question) {
    bool yes = false;
    onWindowThread([&] {
        yes = QMessageBox::question(window_, window_->windowTitle(), question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
    return yes;
}

void WindowHostServices::showMessage(const QString& text, bool stop) {
    onWindowThread([&] {
        if (stop) {
            QMessageBox::critical(window_, window_->windowTitle(), text);
        } else {
            QMessageBox::information(window_, window_->windowTitle(), text);
        }
    });
}

QString WindowHostServices::chooseSaveFile(const QString& filter, const QString& defaultSuffix,
                                           const QString& startFolder, bool confirmOverwrite) {
    QString path;
    onWindowThread([&] {
        // The program's own dialog, the same on every desktop, so that
        // assistive technology reaches its controls.
        ProjectSaveDialog dialog(window_, startFolder, filter, runnerHost_.language());
        dialog.setObjectName(QStringLiteral("SaveKdxDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
        QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
        if (!confirmOverwrite) {
            options |= QFileDialog::DontConfirmOverwrite;
        }
        dialog.setOptions(options);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().constFirst();
        }
    });
    return path;
}

} // namespace zephlin
