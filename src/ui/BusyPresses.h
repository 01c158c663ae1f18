#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <limits>
#include <vector>

class DoubleClickPairing;
class QMouseEvent;
class QWidget;

// While a handler holds the thread nothing is read; Qt picks the widget for
// a press only when it reads it, after the handler may have switched the
// page. A press stamped while a busy section ran (or after its trigger,
// before it began) goes to the widget that was under its position when the
// section began, which is what the screen still showed.
class BusyPresses
{
public:
    BusyPresses();

    // The window's widgets as they are now stand for the presses stamped
    // until end().
    void begin(QWidget *window);
    void end();

    // Input read from the window system, for the clock of its timestamps.
    void inputRead(const QEvent *event);
    // A mouse event read from the window system, as `receiver` gets it:
    // true when it went to another widget instead (the press of a busy
    // section, or the release and moves that follow one).
    bool route(QWidget *receiver, QMouseEvent *event, DoubleClickPairing &pairs);

private:
    // A widget of the window with the part of it that took the pointer, in
    // window coordinates; in paint order (parents before children, lower
    // siblings before higher ones).
    struct Spot
    {
        QPointer<QWidget> widget;
        QRect area;
    };
    // What the screen showed while the program was busy, and when (in the
    // clock of the events' timestamps).
    struct Picture
    {
        QPointer<QWidget> window;
        std::vector<Spot> spots;
        quint64 after = 0;                                   // the last input read before it
        quint64 until = std::numeric_limits<quint64>::max(); // open while busy
        bool busy = false;
        void collect(QWidget *widget, const QRect &clip);
        QWidget *widgetAt(QPoint windowPos) const;
    };

    quint64 eventClockNow() const;
    bool routePress(QWidget *receiver, QMouseEvent *event, DoubleClickPairing &pairs);
    bool routeGrabbed(QWidget *receiver, QMouseEvent *event);
    void deliver(QWidget *target, QEvent::Type type, const QMouseEvent *event, QPoint windowPos);

    QElapsedTimer m_clock;
    // The smallest (clock - timestamp) over the input read so far: the input
    // read at once, not the input that waited in the queue.
    qint64 m_offset = std::numeric_limits<qint64>::max();
    quint64 m_lastInput = 0; // timestamp of the last input read
    Picture m_picture;
    QPointer<QWidget> m_grab;  // takes the rest of a press routed away
    bool m_delivering = false; // a routed event is being delivered
};
