#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

class QImage;
class QPainter;

// Where logical pixels fall on the device's pixels. At 100 % and 200 % a
// logical pixel is a whole block of device pixels; at 125 % and 150 % a
// line or an edge at a logical position can fall between two device pixels,
// where it comes out blurred, one pixel thicker or not at all. The program's
// frames, grid lines, focus marks and bitmaps are drawn through these, so
// that they look alike at every scale.
namespace devicepixels {

// Device pixels to a logical pixel on the painter's device (1 without one).
qreal scale(const QPainter *painter);

// True when a logical pixel is a whole block of device pixels.
bool whole(qreal scale);

// A logical size in device pixels, each side rounded.
QSize size(const QSize &logical, qreal scale);

// The width in device pixels of a line one logical pixel wide: a logical
// pixel at a whole scale, one device pixel between (never none).
qreal lineWidth(qreal scale);

// The device pixel nearest to the logical point `logical`.
QPoint nearest(const QPainter *painter, const QPointF &logical);

// The device pixels that `logical` covers most: its edges moved to the
// nearest whole device pixel (so its size may vary with its position by a
// pixel), in device coordinates. The painter's transform must not rotate.
QRect covered(const QPainter *painter, const QRectF &logical);

// Device pixels in the painter's coordinates.
QRectF toLogical(const QPainter *painter, const QRect &device);

// Draws `image` over the device pixels `device`, each of its pixels a solid
// block of them (nearest neighbour), with no colour the image does not have.
void drawBlocks(QPainter *painter, const QImage &image, const QRect &device);

} // namespace devicepixels
