// The Off-Line Mode and Read Info dialogs on the offscreen platform.
#pragma once

#include <QObject>

namespace zephlin {

class OffLineDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void typedEntriesReachTheRecordAndClampWithABeep();
    void withoutBytesOnlyCancelAndReadInfoAreOn();
    void readInfoShowsTheSheetReadOnly();
};

} // namespace zephlin
