#include "FrameCentring.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long after the first expose a frame that the window manager reports
// late is still taken into account; later the user may have moved the
// window.
constexpr int FrameGraceMs = 2000;

// Watches the native window from its first expose until its frame is known,
// centring it each time it learns more, then goes.
class FrameWatcher : public QObject
{
public:
    explicit FrameWatcher(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_window || (event->type() != QEvent::Expose && event->type() != QEvent::Move))
            return false;
        const bool firstExpose = !m_seen && event->type() == QEvent::Expose
                                 && m_window->windowHandle()->isExposed();
        if (firstExpose) {
            m_seen = true;
            QTimer::singleShot(FrameGraceMs, this, &QObject::deleteLater);
        }
        if (!m_seen)
            return false;
        // The window manager reparents the window and tells its frame while
        // it maps it; the expose or the move that follows carries it here.
        // Until the frame is known only the first expose places the window,
        // so a window moved meanwhile by other means stays where it went.
        const bool framed = !m_window->windowHandle()->frameMargins().isNull();
        if (firstExpose || framed)
            centreFrame(m_window);
        if (framed) {
            m_window->windowHandle()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_seen = false;
};

} // namespace

QRect placedFrame(const QSize &frame, const QRect &available)
{
    // Along each axis: centred where the frame fits, else from the area's
    // start, so that the title bar and the menu stay reachable.
    auto start = [](int length, int areaStart, int areaLength) {
        return length <= areaLength ? areaStart + (areaLength - length) / 2 : areaStart;
    };
    return QRect(QPoint(start(frame.width(), available.x(), available.width()),
                        start(frame.height(), available.y(), available.height())),
                 frame);
}

void centreFrame(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QWindow *native = window->windowHandle();
    const QMargins margins = native ? native->frameMargins() : QMargins();
    const QSize outside = QRect(QPoint(0, 0), window->size()).marginsAdded(margins).size();
    const QRect frame = placedFrame(outside, screen->availableGeometry());
    // Placed by its inside: QWidget::move() would take the frame's offset
    // from what the widget last learnt of it, which may still be nothing.
    window->setGeometry(
        QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
}

void centreFrameWhenShown(QWidget *window)
{
    window->winId(); // the native window, to be watched before it maps
    window->windowHandle()->installEventFilter(new FrameWatcher(window));
}
