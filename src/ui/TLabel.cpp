#include "TLabel.h"

#include "TahomaFont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    // Captions come from build settings and fixed texts: never rich text.
    setTextFormat(Qt::PlainText);
}

void TLabel::setLink(bool link)
{
    m_link = link;
    if (!link)
        setFocusPolicy(Qt::NoFocus);
    // A link becomes a tab stop at its first show (showEvent): made one at
    // once, the page control's first page change at start-up lays out
    // text of the hidden page (about 2.5 M instructions to the event loop).
}

void TLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (m_link && press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's focus mark around the text, in the style's colours.
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const QRect text = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()),
                                             isEnabled(), this->text());
    option.rect = text.adjusted(-2, 0, 2, 1).intersected(rect());
    option.backgroundColor = palette().color(backgroundRole());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void TLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // A press that is dragged out of the box and released there is no click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The first click of the pair has been handled; the press that came
        // with this event (if any) does not make a second one on release.
        m_pressed = false;
        event->accept();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}

void TLabel::showEvent(QShowEvent *event)
{
    // Tab only: a click opens the link and leaves the focus where it was.
    // Hidden, it is no tab stop anyway.
    if (m_link && focusPolicy() == Qt::NoFocus)
        setFocusPolicy(Qt::TabFocus);
    if (m_fitToBox)
        fitTextToBox(this);
    QLabel::showEvent(event);
}
