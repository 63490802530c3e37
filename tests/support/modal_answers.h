// Qt tests: answers to the modal dialogs a click opens, given before the
// click, since the click returns only once they are closed.
#pragma once

#include "common/widgets/control_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>

namespace zephlin::testing {

// Answers the modal dialogs that open, in order, each by its own action; a
// dialog still open on the next tick (its contents were still loading) is
// answered again.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    explicit ModalAnswers(std::initializer_list<Answer> answers) : answers_(answers) {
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
    std::deque<Answer> answers_;
    Answer answer_;
    QTimer timer_;
    QPointer<QWidget> current_; // cleared when the dialog goes
};

// Clicks the dialog's button with this identifier.
inline ModalAnswers::Answer press(int id) {
    return [id](QWidget* modal) {
        auto* button = findControl<QAbstractButton>(modal, id);
        QVERIFY(button != nullptr);
        button->click();
    };
}

// Types the path into a file dialog's name field, as an operator types it (a
// selection made while the folder still loads would not hold), and accepts.
// The acceptance is queued, so that a message box it opens is answered by the
// next answer.
inline ModalAnswers::Answer chooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

inline ModalAnswers::Answer cancelDialog() {
    return [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
}

} // namespace zephlin::testing
