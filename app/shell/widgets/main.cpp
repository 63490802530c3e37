// Zephlin_AP: the application runs its main window until the window closes.
#include "common/widgets/qt_path.h"
#include "shell/core/writer_choice.h"
#include "shell/widgets/main_window.h"

#include "Zephlin_DLL.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace zephlin {

class CZephlin_APApp : public QApplication {
public:
    using QApplication::QApplication;

    // The arguments Qt left (it takes its own out of argv), as the bytes they
    // are: a file name need not be UTF-8.
    int run(int argc, char** argv) {
        const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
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
        options.programFolder = fileSystemPathOf(QCoreApplication::applicationDirPath());
        options.userConfigFolder =
            fileSystemPathOf(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
        options.engineerMode = parse.engineerMode;
        CZephlin_APDlg window(options);
        if (!parse.file.empty()) {
            // Once the window shows, so that the load's entry is seen.
            const QString file = qtPathOfBytes(parse.file);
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
    return app.run(argc, argv);
}
