#include "production/widgets/production_record_entry.h"

#include "common/widgets/qt_path.h"
#include "common/widgets/qt_text.h"
#include "production/core/record_texts.h"
#include "production/core/station_run.h"

#include "support/utf8.h"

#include <QAction>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>

namespace zephlin {
namespace {

std::wstring line(const TextPair& label, std::wstring_view text, Language language) {
    return std::wstring(label.pick(language)) + std::wstring(text) + L"\r\n";
}

} // namespace

ProductionRecordEntry::ProductionRecordEntry(QMenuBar& bar, Workspace& workspace, QWidget* window)
    : QObject(&bar), action_(bar.addAction(QString())), workspace_(workspace), window_(window),
      run_(runName()) {
    action_->setCheckable(true);
    action_->setObjectName(QStringLiteral("productionRecord"));
    connect(action_, &QAction::triggered, this, [this] {
        if (recording()) {
            stopRecording();
        } else {
            chooseFile();
        }
    });
    setLanguage(workspace.language());
}

ProductionRecordEntry::~ProductionRecordEntry() = default;

void ProductionRecordEntry::setLanguage(Language language) {
    action_->setText(toQString(texts::kProductionRecordEntry.pick(language)));
    action_->setChecked(recording());
}

void ProductionRecordEntry::chooseFile() {
    const Language language = workspace_.language();
    QFileDialog dialog(window_, toQString(texts::kProductionRecordEntry.pick(language)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Rows are added to an existing record, never written over it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("db"));
    dialog.setNameFilter(toQString(texts::kProductionRecordFilter.pick(language)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        !startRecording(dialog.selectedFiles().constFirst())) {
        action_->setChecked(recording());
    }
}

bool ProductionRecordEntry::startRecording(const QString& path) {
    const Language language = workspace_.language();
    try {
        record_ = std::make_unique<ProductionRecord>(fileSystemPathOf(path));
    } catch (const RecordError& error) {
        QMessageBox::warning(window_, toQString(texts::kProductionRecordEntry.pick(language)),
                             QString::fromStdString(error.message));
        return false;
    }
    action_->setChecked(true);
    workspace_.log().append(line(texts::kProductionRecordLine, widePathOf(path), language));
    return true;
}

void ProductionRecordEntry::stopRecording() {
    record_.reset();
    action_->setChecked(false);
    const Language language = workspace_.language();
    workspace_.log().append(
        line(texts::kProductionRecordLine, texts::kProductionRecordOff.pick(language), language));
}

void ProductionRecordEntry::run(const std::string& command, const std::string& image,
                                const std::function<bool()>& operations) {
    StationChip chip;
    if (record_) {
        chip.record = record_.get();
        chip.identity = workspaceChipIdentity(workspace_, image);
        chip.identity.station = stationName();
        chip.identity.box = ZephlinSelectedWriter() == ZEPHLIN_WRITER_SIMULATOR ? "sim" : "usb";
        chip.identity.run = run_;
        chip.identity.command = command;
    }
    try {
        runStationChip(workspace_, chip, operations);
    } catch (const RecordError& error) {
        workspace_.log().append(line(texts::kProductionRecordError, utf8::toWide(error.message),
                                     workspace_.language()));
    }
}

} // namespace zephlin
