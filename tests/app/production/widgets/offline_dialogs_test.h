// The Off-Line Mode and Read Info dialogs on the offscreen platform, on
// their own and as the window's Off-Line Mode command shows them over a
// workspace on the simulated writer.
#pragma once

#include <QObject>

namespace zephlin {

class OffLineDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void typedEntriesReachTheRecordAndClampWithABeep();
    void withoutBytesOnlyCancelAndReadInfoAreOn();
    void readInfoShowsTheSheetReadOnly();
    void everyReachableControlIsNamed();

    void cancelKeepsTheEditsAndWritesNoLogLine();
    void readInfoOfAnEmptyWriterOpensNoDialog();
    void serialControlsLeftDisabledStillSendWhatWasTyped();
};

} // namespace zephlin
