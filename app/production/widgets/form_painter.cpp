#include "production/widgets/form_painter.h"

#include "production/core/request_form.h"

#include "common/widgets/qt_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <array>

namespace zephlin {
namespace {

constexpr int kFormPoints = 9;
const std::array<QString, 3> kFormFamilies{QStringLiteral("Courier New"),
                                           QStringLiteral("DejaVu Sans Mono"),
                                           QStringLiteral("Liberation Mono")};

class PainterCanvas : public FormCanvas {
public:
    PainterCanvas(QPainter& painter, QSizeF cell) : painter_(painter), cell_(cell) {}

    void text(GridPoint at, std::wstring_view value) override {
        if (value.empty()) {
            return;
        }
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        painter_.drawText(point(at) + QPointF(0, metrics.ascent()), toQString(value));
    }
    void line(GridPoint from, GridPoint to) override { painter_.drawLine(point(from), point(to)); }

private:
    QPointF point(GridPoint at) const {
        return {at.column * cell_.width(), at.row * cell_.height()};
    }

    QPainter& painter_;
    QSizeF cell_;
};

} // namespace

QString requestFormFamily(const QStringList& installedFamilies) {
    for (const QString& family : kFormFamilies) {
        if (installedFamilies.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
}

QFont requestFormFont() {
    static const QFont font = [] {
        const QString family = requestFormFamily(QFontDatabase::families());
        QFont chosen =
            family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
        chosen.setPointSize(kFormPoints);
        return chosen;
    }();
    return font;
}

QSizeF gridCellOf(const QFont& font, QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    return {metrics.horizontalAdvance(QLatin1Char('0')), metrics.height()};
}

void paintRequestForm(QPainter& painter, const QFont& font, const ZephlinContext& record,
                      const ZephlinBodyInfo& part) {
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    PainterCanvas canvas(painter, gridCellOf(font, painter.device()));
    drawRequestForm(record, part, canvas);
    painter.restore();
}

} // namespace zephlin
