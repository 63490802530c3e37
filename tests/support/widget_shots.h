// Pictures for a person to look at: with ZEPHLIN_SHOTS naming a folder, Qt
// tests leave PNG files of their windows (and other files they make) there;
// without it they leave nothing.
#pragma once

#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

namespace zephlin::testing {

// The folder asked for; empty when none is.
inline QString shotsFolder() {
    return qEnvironmentVariable("ZEPHLIN_SHOTS");
}

// The path of a file of that name in the folder; empty when none is asked for.
inline QString shotPath(const QString& name) {
    const QString folder = shotsFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// Shows the window and keeps a PNG of it as name + ".png".
inline void keepShot(QWidget& window, const QString& name) {
    const QString path = shotPath(name + QStringLiteral(".png"));
    if (path.isEmpty()) {
        return;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(window.grab().save(path), qPrintable(path));
}

} // namespace zephlin::testing
