#include "common/widgets/qt_path.h"

#include "support/utf8.h"

#include <QByteArray>
#include <QUrl>

namespace zephlin {

QString qtPathOfBytes(std::string_view fileSystemPath) {
    return qtPathOfWide(utf8::toWide(fileSystemPath));
}

QString qtPathOfWide(std::wstring_view widePath) {
    QString path;
    path.reserve(static_cast<qsizetype>(widePath.size()));
    for (const wchar_t wide : widePath) {
        const auto c = static_cast<char32_t>(wide);
        if (QChar::requiresSurrogates(c)) {
            path += QChar(QChar::highSurrogate(c));
            path += QChar(QChar::lowSurrogate(c));
        } else {
            path += QChar(static_cast<char16_t>(c)); // an escaped byte stays a lone surrogate
        }
    }
    return path;
}

std::wstring widePathOf(const QString& path) {
    std::wstring wide;
    wide.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
            QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            wide += static_cast<wchar_t>(QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else {
            wide += static_cast<wchar_t>(unit);
        }
    }
    return wide;
}

std::string fileSystemPathOf(const QString& path) {
    return utf8::fromWide(widePathOf(path));
}

QString localFileOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    // A file on another host keeps Qt's form ("//host/share/...").
    if (!url.host().isEmpty()) {
        return url.toLocalFile();
    }
    return qtPathOfBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

} // namespace zephlin
