#include "ClickRouter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

ClickRouter::ClickRouter(QObject *parent) : QObject(parent)
{
    // The picture of a busy section is let go by the first press stamped
    // after it, not when the loop is about to wait: the loop says so before
    // it has read what the window system queued meanwhile.
    qApp->installEventFilter(this);
}

ClickRouter::~ClickRouter()
{
    qApp->removeEventFilter(this);
}

bool ClickRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first delivery of input read from the window system: Qt
    // clears the flag before passing an event on to the parents.
    if (!event->spontaneous() || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        m_busy.inputRead(event);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    m_busy.inputRead(event);
    auto *receiver = static_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    return m_busy.route(receiver, mouse, m_pairs) || m_pairs.pressRead(receiver, mouse);
}
