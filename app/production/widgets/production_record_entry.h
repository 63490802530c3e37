// The window's menu entry "Production record…": once a file is chosen, every
// Auto run, Program and Verify of the window is a chip's row in that
// production record; choosing the entry again stops recording. The log says
// where chips are recorded, and why one could not be.
#pragma once

#include "production/core/production_record.h"
#include "shell/core/workspace.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenuBar;
class QWidget;

namespace zephlin {

class ProductionRecordEntry : public QObject {
    Q_OBJECT

public:
    ProductionRecordEntry(QMenuBar& bar, Workspace& workspace, QWidget* window);
    ~ProductionRecordEntry() override;

    QAction* action() const { return action_; }
    bool recording() const { return record_ != nullptr; }
    void setLanguage(Language language);

    // Records into the file from now on; false, with the reason in a message
    // box, when it cannot be used (then nothing changes).
    bool startRecording(const QString& path);
    void stopRecording();

    // Runs a chip's operations (operations returns false when it was cut
    // short), with the chip's row while recording. When the row cannot be
    // started the log says why and the operations do not run.
    void run(const std::string& command, const std::string& image,
             const std::function<bool()>& operations);

private:
    void chooseFile();

    QAction* action_;
    Workspace& workspace_;
    QWidget* window_;
    std::unique_ptr<ProductionRecord> record_;
    std::string run_;
};

} // namespace zephlin
