/*
 * Filters the application object's events, running the callback on a quit request before passing
 * it on unconsumed; the application must exist before construction.
 */
#include "SessionEndWatcher.h"

#include <QCoreApplication>
#include <QEvent>

SessionEndWatcher::SessionEndWatcher(std::function<void()> onEnd, QObject *parent)
    : QObject(parent), m_onEnd(std::move(onEnd))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool SessionEndWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && m_onEnd)
        m_onEnd();
    return QObject::eventFilter(watched, event);
}
