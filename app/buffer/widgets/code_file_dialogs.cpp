#include "buffer/widgets/code_file_dialogs.h"

#include "common/widgets/qt_text.h"

#include <QFileDialog>
#include <QStringList>

#include <initializer_list>

namespace zephlin {
namespace {

constexpr TextPair kLoadFileTitle{L"Load File", L"打开文件"};
constexpr TextPair kSaveBufferTitle{L"Save Buffer", L"保存数据"};

struct Filter {
    const char* description;
    const char* patterns; // separated by ';'
};

constexpr Filter kHexOrBinary{"Inter Hex/Binary (*.hex; *.bin)", "*.hex;*.bin"};
constexpr Filter kProject{"veltrix Project File (*.kdx)", "*.kdx"};
constexpr Filter kAllFiles{"All Files (*.*)", "*"};
constexpr Filter kBinary{"Inter Binary (*.bin)", "*.bin"};

// Qt reads a filter's patterns from its last parentheses, separated by
// spaces; with the details hidden the list shows the description alone, so
// the description keeps its own text whatever it contains.
QStringList nameFilters(std::initializer_list<Filter> filters) {
    QStringList list;
    for (const Filter& filter : filters) {
        const QString patterns = QString::fromLatin1(filter.patterns).replace(u';', u' ');
        list.append(QString::fromUtf8(filter.description) + QStringLiteral(" (") + patterns + u')');
    }
    return list;
}

std::optional<QString> run(QFileDialog& dialog) {
    // Qt's own dialog everywhere: the same filters, texts and accessible
    // names on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> chooseToOpen(QWidget* parent, const QString& title, const QString& folder,
                                    std::initializer_list<Filter> filters) {
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(filters));
    return run(dialog);
}

} // namespace

std::optional<QString> chooseFileToLoad(QWidget* parent, Language language, const QString& folder) {
    return chooseToOpen(parent, toQString(kLoadFileTitle.pick(language)), folder,
                        {kHexOrBinary, kProject, kAllFiles});
}

std::optional<QString> chooseIspFile(QWidget* parent, Language language, const QString& folder) {
    return chooseToOpen(parent, toQString(kLoadFileTitle.pick(language)), folder,
                        {kHexOrBinary, kAllFiles});
}

std::optional<QString> chooseBufferFileToSave(QWidget* parent, Language language,
                                              const QString& folder) {
    QFileDialog dialog(parent, toQString(kSaveBufferTitle.pick(language)), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters({kBinary}));
    dialog.setDefaultSuffix(QStringLiteral("bin"));
    return run(dialog);
}

QString folderOfPath(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace zephlin
