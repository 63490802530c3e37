// The production dialogs on their own: the customer string edit, the
// request-form question and the request form's window.
#pragma once

#include <QObject>

namespace zephlin {

class ProductionDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void customerEditDropsSpacesAndStopsAtSixteen();
    void customerDialogShowsTheRecordsStringInChinese();
    void emptyPartNoKeepsTheQuestionOpen();
    void partNoAloneIsEnough();
    void questionTextsInChinese();
    void theFormFontFallsBackInItsOrder();
    void formWindowPreviewsAndPrints_data();
    void formWindowPreviewsAndPrints();
    void everyReachableControlIsNamed();
};

} // namespace zephlin
