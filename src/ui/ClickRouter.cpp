#include "ClickRouter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace {

const char *const ControlProperty = "clickRouterControl";

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

} // namespace

// The visible widgets of `widget`'s subtree that take the pointer, as
// QWidget::childAt sees them: hidden ones, windows of their own and those
// transparent for the mouse are left out with all they hold.
void ClickRouter::Picture::collect(QWidget *widget, const QRect &clip)
{
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & clip;
    if (area.isEmpty())
        return;
    spots.push_back({widget, area});
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || w->isHidden()
            || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        collect(w, area);
    }
}

ClickRouter::ClickRouter(QObject *parent) : QObject(parent)
{
    m_clock.start();
    // The picture of a busy section is let go by the first press stamped
    // after it, not when the loop is about to wait: the loop says so before
    // it has read what the window system queued meanwhile.
    qApp->installEventFilter(this);
}

ClickRouter::~ClickRouter()
{
    qApp->removeEventFilter(this);
}

void ClickRouter::setControl(QWidget *part, QWidget *control)
{
    part->setProperty(ControlProperty, QVariant::fromValue(static_cast<QObject *>(control)));
}

QWidget *ClickRouter::control(QWidget *widget) const
{
    if (!widget)
        return nullptr;
    auto *owner = qobject_cast<QWidget *>(widget->property(ControlProperty).value<QObject *>());
    return owner ? owner : widget;
}

ClickRouter::BusySection::BusySection(ClickRouter &router, QWidget *window) : m_router(router)
{
    m_router.beginBusy(window);
}

ClickRouter::BusySection::~BusySection()
{
    m_router.endBusy();
}

quint64 ClickRouter::eventClockNow() const
{
    const qint64 now = m_clock.elapsed() - m_offset;
    return now > 0 ? quint64(now) : 0;
}

void ClickRouter::beginBusy(QWidget *window)
{
    // Without input read yet there is no clock to compare with.
    if (m_offset == std::numeric_limits<qint64>::max() || !window)
        return;
    // A section begun by a press routed to the picture of an earlier one
    // extends that one: the screen has not been repainted in between, and
    // the rest of the queue was aimed at the same picture.
    if (m_delivering && m_picture.window == window) {
        m_picture.busy = true;
        m_picture.until = std::numeric_limits<quint64>::max();
        return;
    }
    Picture picture;
    picture.window = window;
    picture.collect(window, window->rect());
    picture.after = m_lastInput;
    picture.busy = true;
    m_picture = std::move(picture);
}

void ClickRouter::endBusy()
{
    if (!m_picture.busy)
        return;
    m_picture.busy = false;
    m_picture.until = eventClockNow();
}

QWidget *ClickRouter::Picture::widgetAt(QPoint windowPos) const
{
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        if (spot->area.contains(windowPos))
            return spot->widget; // null when it has gone since
    }
    return nullptr;
}

void ClickRouter::noteInput(const QEvent *event)
{
    const quint64 stamp = static_cast<const QInputEvent *>(event)->timestamp();
    if (stamp == 0) // made up by a program, not read from the window system
        return;
    m_lastInput = stamp;
    m_offset = qMin(m_offset, m_clock.elapsed() - qint64(stamp));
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
        noteInput(event);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    noteInput(event);
    auto *receiver = static_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (routeGrabbed(receiver, mouse) || routeBusyPress(receiver, mouse))
        return true;
    return pairPress(receiver, mouse);
}

// The second press of a pair is a double click only on the control that
// took the first.
bool ClickRouter::pairPress(QWidget *receiver, QMouseEvent *event)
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
    deliver(receiver, QEvent::MouseButtonPress, event, windowPos);
    event->accept();
    return true;
}

bool ClickRouter::routeBusyPress(QWidget *receiver, QMouseEvent *event)
{
    if (!isPress(event->type()) || !m_picture.window || receiver->window() != m_picture.window)
        return false;
    const quint64 stamp = event->timestamp();
    if (stamp > m_picture.until) {
        // Read in the order they came: nothing queued in the busy time is left.
        m_picture = Picture();
        return false;
    }
    if (stamp <= m_picture.after)
        return false;
    const QPoint windowPos = receiver->mapTo(m_picture.window, event->position().toPoint());
    QWidget *target = m_picture.widgetAt(windowPos);
    if (!target || target == receiver)
        return false;
    QEvent::Type type = QEvent::MouseButtonPress;
    if (event->type() == QEvent::MouseButtonDblClick && m_lastPress == control(target))
        type = QEvent::MouseButtonDblClick;
    m_lastPress = control(target);
    m_grab = target;
    deliver(target, type, event, windowPos);
    event->accept();
    return true;
}

// After a press routed away, the release and the moves with the button held
// follow it, as they follow any press.
bool ClickRouter::routeGrabbed(QWidget *receiver, QMouseEvent *event)
{
    if (!m_grab || isPress(event->type()))
        return false;
    QPointer<QWidget> target = m_grab;
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_grab = nullptr;
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton) {
        m_grab = nullptr;
        return false;
    }
    if (target == receiver)
        return false;
    const QPoint windowPos = receiver->mapTo(receiver->window(), event->position().toPoint());
    deliver(target, event->type(), event, windowPos);
    event->accept();
    return true;
}

void ClickRouter::deliver(QWidget *target, QEvent::Type type, const QMouseEvent *event,
                          QPoint windowPos)
{
    const QPointF local = target->mapFrom(target->window(), windowPos);
    QMouseEvent routed(type, local, QPointF(windowPos), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers(), event->pointingDevice());
    routed.setTimestamp(event->timestamp());
    const bool outer = m_delivering;
    m_delivering = true;
    QApplication::sendEvent(target, &routed);
    m_delivering = outer;
}
