// The request form on a Qt paint device: the preview's window and the
// printer. The grid cell is the width and height of "0" of the form font as
// the device measures it.
#pragma once

#include "Zephlin_DLL.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace zephlin {

// The family the form is drawn in, the first of these that is installed:
// Courier New, which the form was laid out for, then DejaVu Sans Mono and
// Liberation Mono, which Debian ships; empty when none is (the system's
// fixed font is then used).
QString requestFormFamily(const QStringList& installedFamilies);

// The form's font at 9 points, chosen once: the family above, or the
// system's fixed font. The grid is always measured from this font.
QFont requestFormFont();

// The grid cell of a font on a device: the advance and the height of "0".
QSizeF gridCellOf(const QFont& font, QPaintDevice* device);

// Draws the whole form with the painter, in its current coordinates.
void paintRequestForm(QPainter& painter, const QFont& font, const ZephlinContext& record,
                      const ZephlinBodyInfo& part);

} // namespace zephlin
