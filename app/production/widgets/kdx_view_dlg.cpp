#include "production/widgets/kdx_view_dlg.h"

#include "production/core/request_form.h"
#include "production/widgets/form_painter.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/qt_text.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace zephlin {
namespace {

constexpr TextPair kTitle{L"KDX Request Form", L"客户需求单"};
constexpr TextPair kPrint{L"Print", L"打印"};
// Screen pixels count as 96ths of an inch on the printer.
constexpr double kScreenDotsPerInch = 96;

} // namespace

CPreView::CPreView(const ZephlinContext& record, const ZephlinBodyInfo& part, QWidget* parent)
    : QAbstractScrollArea(parent), record_(record), part_(part), font_(requestFormFont()) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    cell_ = gridCellOf(font_, viewport());
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    updateRanges();
}

void CPreView::updateRanges() {
    const int canvasHeight = static_cast<int>(std::ceil(kRequestFormRows * cell_.height()));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, canvasHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(static_cast<int>(std::lround(cell_.height())));
}

void CPreView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void CPreView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    painter.translate(0, -verticalScrollBar()->value());
    paintRequestForm(painter, font_, record_, part_);
}

CKDXViewDlg::CKDXViewDlg(const ZephlinContext& record, const ZephlinBodyInfo& part,
                         Language language, QWidget* parent)
    : QDialog(parent), record_(record), part_(part) {
    const DialogUnitPlacer placer(font());
    setWindowTitle(toQString(kTitle.pick(language)));
    setFixedSize(placer.width(555), placer.height(375));
    auto* preview = placer.place(new CPreView(record, part, this), kPreviewId, {7, 7, 541, 340});
    nameControl(preview, toQString(kTitle.pick(language)));
    auto* print = placer.place(new QPushButton(toQString(kPrint.pick(language)), this), kPrintId,
                               {498, 354, 50, 14});
    connect(print, &QPushButton::clicked, this, &CKDXViewDlg::print);
}

void CKDXViewDlg::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("KDX"));
    printer.setFullPage(false);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    printOn(printer);
}

void CKDXViewDlg::printOn(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    // The form keeps its screen size: one logical unit is a 96th of an
    // inch, and the font is the screen's 9 points in those units.
    painter.scale(printer.logicalDpiX() / kScreenDotsPerInch,
                  printer.logicalDpiY() / kScreenDotsPerInch);
    QFont font = requestFormFont();
    font.setPixelSize(static_cast<int>(std::lround(9 * kScreenDotsPerInch / 72)));
    paintRequestForm(painter, font, record_, part_);
    painter.end();
}

} // namespace zephlin
