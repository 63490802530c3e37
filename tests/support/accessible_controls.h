// Qt tests: whether a screen reader can name every control of a window that
// a user can reach.
#pragma once

#include "common/widgets/control_placement.h"

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zephlin::testing {

// The controls below the window that a user can reach (shown with the
// window, and taking the focus from the keyboard or a click; enabled or not)
// whose accessible name, as a screen reader asks for it, is empty: each
// described by its class, identifier and object name, so that
// QCOMPARE(unnamedReachableControls(window), QString()) names them; empty
// when there are none.
inline QString unnamedReachableControls(const QWidget& window) {
    QStringList unnamed;
    const auto controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(&window) || control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        if (accessible == nullptr || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            const QVariant id = control->property(kControlIdProperty);
            unnamed.append(QStringLiteral("%1 %2 '%3'")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    id.isValid() ? id.toString() : QStringLiteral("-"),
                                    control->objectName()));
        }
    }
    return unnamed.join(QStringLiteral(", "));
}

} // namespace zephlin::testing
