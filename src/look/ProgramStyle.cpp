#include "ProgramStyle.h"

#include "DevicePixels.h"
#include "ProgramPalette.h"

#include <QFrame>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace {

// An icon of a style that is asked of the style only when it is first
// drawn or measured.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget *>(widget))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // In device pixels, as an engine's pixmaps are: the ratio is the
    // caller's to set.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredIconEngine(m_style, m_which, m_widget);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which, nullptr, m_widget) : QIcon();
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    std::optional<QIcon> m_icon;
};

} // namespace

ProgramStyle::ProgramStyle(const QString &key) : QProxyStyle(key)
{}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), which, widget));
    return QProxyStyle::standardIcon(which, option, widget);
}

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
            drawFocusMark(*focus, painter);
            return;
        }
    }

    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        element == PE_Frame && frame) {
        drawInWholePixels(*frame, painter, [&](QPainter *p, const QStyleOption *at) {
            QProxyStyle::drawPrimitive(element, at, p, widget);
        });
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QColor ProgramStyle::focusMarkColour(const QPalette &palette, const QColor &background)
{
    // The first of the palette's texts that stands out at 3 : 1 from what
    // the mark surrounds, else black or white, whichever stands out more.
    const QColor ground = background.isValid() ? background : palette.color(QPalette::Window);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::HighlightedText, QPalette::Text}) {
        const QColor candidate = palette.color(role);
        if (ProgramPalette::contrast(candidate, ground) >= 3.0)
            return candidate;
    }
    return ProgramPalette::contrast(Qt::black, ground)
                   >= ProgramPalette::contrast(Qt::white, ground)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

void ProgramStyle::drawFocusMark(const QStyleOptionFocusRect &focus, QPainter *painter) const
{
    // Shown from the start, not only after the first Tab key, in a solid
    // line of whole device pixels: the style's own mark is a translucent
    // tint of the highlight (1.8 : 1 on the face).
    if (focus.rect.isEmpty())
        return;
    const qreal scale = devicepixels::scale(painter);
    QPen pen(focusMarkColour(focus.palette, focus.backgroundColor));
    pen.setCosmetic(true);
    pen.setWidthF(devicepixels::lineWidth(scale));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = 0.5 * pen.widthF() / scale;
    painter->drawRect(QRectF(focus.rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void ProgramStyle::drawInWholePixels(
    const QStyleOptionFrame &option, QPainter *painter,
    const std::function<void(QPainter *, const QStyleOption *)> &draw) const
{
    const qreal scale = devicepixels::scale(painter);
    if (devicepixels::whole(scale) || option.rect.isEmpty() || !painter->transform().isAffine()) {
        draw(painter, &option);
        return;
    }

    // The frame at 100 %, then every pixel of it onto the device pixels that
    // its logical pixel covers most: each line is at least one device pixel.
    // The copy is a frame's option by type (QStyleOption's destructor is not
    // virtual, so a copy may not be owned through the base).
    QStyleOptionFrame atOrigin = option;
    atOrigin.rect.moveTo(0, 0);
    QImage unscaled(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    unscaled.fill(Qt::transparent);
    {
        QPainter p(&unscaled);
        draw(&p, &atOrigin);
    }
    // Measured where the widget lies in the window: a widget at a fractional
    // device offset would otherwise have its right and bottom lines drawn
    // one device pixel inwards, where its children's boxes reach and cover
    // them.
    const QRect device = devicepixels::covered(painter, option.rect);
    if (device.isEmpty()) {
        draw(painter, &option);
        return;
    }
    devicepixels::drawBlocks(painter, unscaled, device);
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
            // The label without the style's mark (the common style draws it
            // by its own hand, past this proxy), then the program's mark
            // where the style puts its own.
            QStyleOptionTab unmarked = *tab;
            unmarked.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            const int offset = 1 + pixelMetric(PM_DefaultFrameWidth, option, widget);
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*tab);
            focus.rect = QRect(tab->rect.left() + 1 + offset, tab->rect.top() + offset,
                               tab->rect.width() - 1 - 2 * offset, tab->rect.height() - 2 * offset);
            drawFocusMark(focus, painter);
            return;
        }
    }
    const auto *shaped = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element == CE_ShapedFrame && shaped && shaped->frameShape != QFrame::NoFrame) {
        // A panel, a box or a rule drawn by a frame of its own (the search
        // page's separators) keeps its lines as a style's frame does.
        drawInWholePixels(*shaped, painter, [&](QPainter *p, const QStyleOption *at) {
            QProxyStyle::drawControl(element, at, p, widget);
        });
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
