// The request form's window: the scrolling preview CPreView and Print, which
// draws the same form on the printer the print dialog returns (on Linux the
// dialog also prints to a PDF file).
#pragma once

#include "common/text_pair.h"

#include "Zephlin_DLL.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFont>

class QPrinter;

namespace zephlin {

class CPreView : public QAbstractScrollArea {
    Q_OBJECT

public:
    CPreView(const ZephlinContext& record, const ZephlinBodyInfo& part, QWidget* parent);

    // The grid cell on the screen.
    QSizeF cell() const { return cell_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRanges();

    const ZephlinContext& record_;
    const ZephlinBodyInfo& part_;
    QFont font_;
    QSizeF cell_;
};

class CKDXViewDlg : public QDialog {
    Q_OBJECT

public:
    CKDXViewDlg(const ZephlinContext& record, const ZephlinBodyInfo& part, Language language,
                QWidget* parent = nullptr);

    static constexpr int kPreviewId = 1129;
    static constexpr int kPrintId = 1127;

    // Draws the form on a printer that is set up; the print dialog's answer.
    void printOn(QPrinter& printer) const;

private:
    void print();

    const ZephlinContext& record_;
    const ZephlinBodyInfo& part_;
};

} // namespace zephlin
