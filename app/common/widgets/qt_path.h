// Paths between Qt and the program. The program holds a path as the file
// system's bytes or as wide text from the lossless codec (support/utf8.h), in
// which a byte that is not UTF-8 stands as U+DC80..U+DCFF. Qt reads file
// names as UTF-8 and turns such a byte into U+FFFD (QFile::encodeName and
// decodeName, QString::toStdWString, QUrl::toLocalFile), which names another
// file or none. A path crosses between the two only through these, which
// keep each such byte as a lone surrogate in the QString, so that it comes
// back as the name it was.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QUrl;

namespace zephlin {

QString qtPathOfBytes(std::string_view fileSystemPath);
QString qtPathOfWide(std::wstring_view widePath);
std::wstring widePathOf(const QString& path);
std::string fileSystemPathOf(const QString& path);

// The local file a URL names (a dropped file), taken from the bytes the URL
// encodes; an empty text for a URL that names no local file.
QString localFileOfUrl(const QUrl& url);

} // namespace zephlin
