/*
 * Tells real double clicks from two quick presses on different controls, by remembering the
 * control that took the last press. pressRead handles a press that stays with its receiver,
 * pressRouted one sent elsewhere; both first map a part to its owning control and both update
 * m_lastPress. deliverMouse builds the event that is sent in place of the original.
 */
#include "DoubleClickPairing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace {

const char *const ControlProperty = "clickRouterControl";

} // namespace

void DoubleClickPairing::setControl(QWidget *part, QWidget *control)
{
    part->setProperty(ControlProperty, QVariant::fromValue(static_cast<QObject *>(control)));
}

QWidget *DoubleClickPairing::control(QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto *owner = qobject_cast<QWidget *>(widget->property(ControlProperty).value<QObject *>());
    // Only one step is followed: an owner's own property is not looked up.
    return owner ? owner : widget;
}

bool DoubleClickPairing::pressRead(QWidget *receiver, QMouseEvent *event)
{
    QWidget *const pressed = control(receiver);
    if (event->type() == QEvent::MouseButtonPress) {
        m_lastPress = pressed;
        return false;
    }
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const bool pair = m_lastPress == pressed;
    m_lastPress = pressed;
    if (pair)
        return false;
    const QPoint windowPos = receiver->mapTo(receiver->window(), event->position().toPoint());
    // The copy is sent by the program and so is not spontaneous; ClickRouter's filter ignores it
    // and does not pair it again.
    deliverMouse(receiver, QEvent::MouseButtonPress, event, windowPos);
    event->accept();
    return true;
}

QEvent::Type DoubleClickPairing::pressRouted(QWidget *target, QEvent::Type type)
{
    QWidget *const pressed = control(target);
    const bool pair = type == QEvent::MouseButtonDblClick && m_lastPress == pressed;
    m_lastPress = pressed;
    return pair ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
}

void deliverMouse(QWidget *target, QEvent::Type type, const QMouseEvent *event, QPoint windowPos)
{
    const QPointF local = target->mapFrom(target->window(), windowPos);
    QMouseEvent routed(type, local, QPointF(windowPos), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers(), event->pointingDevice());
    routed.setTimestamp(event->timestamp());
    QApplication::sendEvent(target, &routed);
}
