// The Insert ISP-code dialog.
#pragma once

#include <QObject>

namespace zephlin {

class InsertIspDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheBuiltInCodeWithTheLoadButtonOff();
    void chipType21OpensOnTheUserFile();
    void okWithoutAUserFileKeepsTheDialogOpen();
    void aFilledPageShowsItsFillTickedAndDisabled();
    void fillValuesFollowTheFillBox();
    void chineseTextsAndNamedControls();
    void everyReachableControlIsNamed();
};

} // namespace zephlin
