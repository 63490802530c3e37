// Zephlin_AP: the application runs its main window until the window closes.
#include "shell/core/writer_choice.h"
#include "shell/widgets/main_window.h"

#include "Zephlin_DLL.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <array>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace zephlin {

class CZephlin_APApp : public QApplication {
public:
    using QApplication::QApplication;

    int run() {
        std::vector<std::string> arguments;
        const QStringList all = QCoreApplication::arguments();
        for (qsizetype i = 1; i < all.size(); ++i) {
            arguments.push_back(all.at(i).toStdString());
        }
        const WriterChoiceParse parse = parseWriterChoice(arguments);
        if (!parse.error.empty()) {
            std::cerr << "Zephlin_AP: " << parse.error << '\n' << kWriterUsage;
            return kUsageError;
        }
        std::string error;
        if (!applyWriterChoice(parse.choice, error)) {
            std::cerr << "Zephlin_AP: " << error << '\n';
            return kUsageError;
        }

        MainWindowOptions options;
        options.programFolder = QCoreApplication::applicationDirPath().toStdWString();
        options.userConfigFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdWString();
        options.engineerMode = parse.engineerMode;
        CZephlin_APDlg window(options);
        if (!parse.file.empty()) {
            // Once the window shows, so that the load's entry is seen.
            const QString file = QString::fromLocal8Bit(parse.file);
            QTimer::singleShot(0, &window, [&window, file] { window.loadFileAtStart(file); });
        }
        window.exec();

        if (parse.choice.simulated && !parse.choice.stateFile.empty()) {
            std::array<char, 512> reason{};
            if (ZephlinSaveSimulatorState(reason.data(), reason.size()) != 1) {
                std::cerr << "Zephlin_AP: simulator state not saved: " << reason.data() << '\n';
                return kStateNotSaved;
            }
        }
        return 0;
    }

private:
    static constexpr int kUsageError = 64;
    static constexpr int kStateNotSaved = 74;
};

} // namespace zephlin

int main(int argc, char** argv) {
    // Answered before the application starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "Zephlin_AP " ZEPHLIN_VERSION_STR "\n";
            return 0;
        }
    }
    zephlin::CZephlin_APApp app(argc, argv);
    // The user's configuration folder is ~/.config/veltrix/Zephlin.
    zephlin::CZephlin_APApp::setOrganizationName(QStringLiteral("veltrix"));
    zephlin::CZephlin_APApp::setApplicationName(QStringLiteral("Zephlin"));
    return app.run();
}
