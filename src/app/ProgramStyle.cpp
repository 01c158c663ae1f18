#include "ProgramStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace {

bool wholeScale(qreal scale)
{
    return scale == std::floor(scale);
}

} // namespace

ProgramStyle::ProgramStyle(const QString &key) : QProxyStyle(key) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_TabBar_AllowWheelScrolling)
        return false;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
            QStyleOptionFocusRect shown = *focus;
            shown.state |= State_KeyboardFocusChange;
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
            return;
        }
    }

    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_Frame || !frame || wholeScale(scale) || option->rect.isEmpty()
        || !painter->transform().isAffine()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }

    // The frame at 100 %, then every pixel of it onto the device pixels that
    // its logical pixel covers most: each line is at least one device pixel.
    QStyleOptionFrame atOrigin = *frame;
    atOrigin.rect.moveTo(0, 0);
    QImage unscaled(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    unscaled.fill(Qt::transparent);
    {
        QPainter p(&unscaled);
        QProxyStyle::drawPrimitive(element, &atOrigin, &p, widget);
    }
    // Each logical pixel onto the device pixel it covers most, measured
    // where the widget lies in the window: a widget at a fractional device
    // offset would otherwise have its right and bottom lines drawn one
    // device pixel inwards, where its children's boxes reach and cover them.
    const QTransform toDevice = painter->deviceTransform();
    const QRectF exact = toDevice.mapRect(QRectF(option->rect));
    const QPoint first(qRound(exact.left()), qRound(exact.top()));
    const QSize size(qRound(exact.right()) - first.x(), qRound(exact.bottom()) - first.y());
    if (size.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QImage blocks = unscaled.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    blocks.setDevicePixelRatio(scale);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(toDevice.inverted().map(QPointF(first)), blocks);
    painter->restore();
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    if (element == CE_MenuBarItem && widget && widget->hasFocus()
        && (option->state & State_Selected)) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem highlighted = *item;
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
    }
    if (element == CE_TabBarTabLabel && (option->state & State_HasFocus)) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionTab shown = *tab;
            shown.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
