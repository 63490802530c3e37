// Modal dialogs answered as an operator answers them: each dialog that opens
// takes the next answer; a dialog still open on the next tick (its contents
// were still loading) is answered again.
#pragma once

#include "common/widgets/control_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <initializer_list>

namespace zephlin {

class ModalAnswers {
public:
    explicit ModalAnswers(std::initializer_list<std::function<void(QWidget*)>> answers)
        : answers_(answers) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            if (modal != current_) {
                if (answers_.empty()) {
                    return;
                }
                current_ = modal;
                answer_ = answers_.front();
                answers_.pop_front();
            }
            answer_(modal);
        });
        timer_.start(10);
    }
    bool allGiven() const { return answers_.empty(); }

private:
    std::deque<std::function<void(QWidget*)>> answers_;
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QPointer<QWidget> current_; // cleared when the dialog goes
};

// Types the path into a file dialog's name field, as an operator types it (a
// selection made while the folder still loads would not hold), and accepts.
// The acceptance is queued, so that a message box it opens is answered by the
// next answer.
inline std::function<void(QWidget*)> chooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

inline std::function<void(QWidget*)> press(int id) {
    return [id](QWidget* modal) {
        auto* button = findControl<QAbstractButton>(modal, id);
        QVERIFY(button != nullptr);
        button->click();
    };
}

inline std::function<void(QWidget*)> cancelDialog() {
    return [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
}

} // namespace zephlin
