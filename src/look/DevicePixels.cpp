#include "DevicePixels.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

int nearestWhole(qreal coordinate)
{
    return static_cast<int>(std::round(coordinate));
}

} // namespace

namespace devicepixels {

qreal scale(const QPainter *painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
}

bool whole(qreal scale)
{
    return scale == std::floor(scale);
}

QSize size(const QSize &logical, qreal scale)
{
    return QSize(qRound(logical.width() * scale), qRound(logical.height() * scale));
}

qreal lineWidth(qreal scale)
{
    return std::max<qreal>(1.0, std::floor(scale));
}

QPoint nearest(const QPainter *painter, const QPointF &logical)
{
    const QPointF exact = painter->deviceTransform().map(logical);
    return QPoint(nearestWhole(exact.x()), nearestWhole(exact.y()));
}

QRect covered(const QPainter *painter, const QRectF &logical)
{
    // Each edge on its own: a rectangle at a fractional device offset keeps
    // its right and bottom edges where they lie, not one pixel inwards.
    const QRectF exact = painter->deviceTransform().mapRect(logical);
    const QPoint first(nearestWhole(exact.left()), nearestWhole(exact.top()));
    const QPoint end(nearestWhole(exact.right()), nearestWhole(exact.bottom()));
    return QRect(first, QSize(end.x() - first.x(), end.y() - first.y()));
}

QRectF toLogical(const QPainter *painter, const QRect &device)
{
    return painter->deviceTransform().inverted().mapRect(QRectF(device));
}

void drawBlocks(QPainter *painter, const QImage &image, const QRect &device)
{
    QImage blocks = image.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    blocks.setDevicePixelRatio(scale(painter));
    // Drawn from a whole device pixel, unsmoothed: one between two would be
    // resampled.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(painter->deviceTransform().inverted().map(QPointF(device.topLeft())),
                       blocks);
    painter->restore();
}

} // namespace devicepixels
