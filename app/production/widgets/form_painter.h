// The request form on a Qt paint device: the preview's window and the
// printer. The grid cell is the width and height of "0" of the form font as
// the device measures it.
#pragma once

#include "Zephlin_DLL.h"

#include <QFont>
#include <QSizeF>

class QPainter;
class QPaintDevice;

namespace zephlin {

// Courier New at 9 points where it is installed, otherwise the monospaced
// font the system offers in its place (DejaVu Sans Mono on Debian).
QFont requestFormFont();

// The grid cell of a font on a device: the advance and the height of "0".
QSizeF gridCellOf(const QFont& font, QPaintDevice* device);

// Draws the whole form with the painter, in its current coordinates.
void paintRequestForm(QPainter& painter, const QFont& font, const ZephlinContext& record,
                      const ZephlinBodyInfo& part);

} // namespace zephlin
