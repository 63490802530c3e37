// The file dialogs of Load File, Save Buffer and the Insert ISP-code dialog's
// Load File button: their filters, initial folders and titles. Each returns
// the chosen file's full path, or nothing when the user cancelled.
#pragma once

#include "common/text_pair.h"

#include <QString>

#include <optional>

class QWidget;

namespace zephlin {

// Intel HEX or binary files, project files, all files.
std::optional<QString> chooseFileToLoad(QWidget* parent, Language language, const QString& folder);
// Intel HEX or binary files, all files.
std::optional<QString> chooseIspFile(QWidget* parent, Language language, const QString& folder);
// A binary file; ".bin" is added to a name without an extension and an
// existing file is replaced only once the user agrees.
std::optional<QString> chooseBufferFileToSave(QWidget* parent, Language language,
                                              const QString& folder);

// The folder of a chosen path, with its trailing separator: the next
// dialog's initial folder.
QString folderOfPath(const QString& path);

} // namespace zephlin
