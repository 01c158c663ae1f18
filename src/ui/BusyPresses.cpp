#include "BusyPresses.h"

#include "DoubleClickPairing.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

} // namespace

// The visible widgets of `widget`'s subtree that take the pointer, as
// QWidget::childAt sees them: hidden ones, windows of their own and those
// transparent for the mouse are left out with all they hold.
void BusyPresses::Picture::collect(QWidget *widget, const QRect &clip)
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

QWidget *BusyPresses::Picture::widgetAt(QPoint windowPos) const
{
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        if (spot->area.contains(windowPos))
            return spot->widget; // null when it has gone since
    }
    return nullptr;
}

BusyPresses::BusyPresses()
{
    m_clock.start();
}

quint64 BusyPresses::eventClockNow() const
{
    const qint64 now = m_clock.elapsed() - m_offset;
    return now > 0 ? quint64(now) : 0;
}

void BusyPresses::begin(QWidget *window)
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

void BusyPresses::end()
{
    if (!m_picture.busy)
        return;
    m_picture.busy = false;
    m_picture.until = eventClockNow();
}

void BusyPresses::inputRead(const QEvent *event)
{
    const quint64 stamp = static_cast<const QInputEvent *>(event)->timestamp();
    if (stamp == 0) // made up by a program, not read from the window system
        return;
    m_lastInput = stamp;
    m_offset = qMin(m_offset, m_clock.elapsed() - qint64(stamp));
}

bool BusyPresses::route(QWidget *receiver, QMouseEvent *event, DoubleClickPairing &pairs)
{
    return routeGrabbed(receiver, event) || routePress(receiver, event, pairs);
}

bool BusyPresses::routePress(QWidget *receiver, QMouseEvent *event, DoubleClickPairing &pairs)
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
    const QEvent::Type type = pairs.pressRouted(target, event->type());
    m_grab = target;
    deliver(target, type, event, windowPos);
    event->accept();
    return true;
}

// After a press routed away, the release and the moves with the button held
// follow it, as they follow any press.
bool BusyPresses::routeGrabbed(QWidget *receiver, QMouseEvent *event)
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

void BusyPresses::deliver(QWidget *target, QEvent::Type type, const QMouseEvent *event,
                          QPoint windowPos)
{
    const bool outer = m_delivering;
    m_delivering = true;
    deliverMouse(target, type, event, windowPos);
    m_delivering = outer;
}
