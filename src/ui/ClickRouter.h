#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <limits>
#include <vector>

class QMouseEvent;
class QWidget;

// Gives mouse presses to the control the platform this program was designed
// for would give them to, where Qt decides otherwise. Installed on the
// application as an event filter; it sees each press at its first delivery.
//
// Double clicks. Qt pairs two presses by time and distance only. Here a
// double click is one only when both presses went to the same control: the
// second press of a pair whose first press went elsewhere (a button that
// brought another page to the front in between) is an ordinary press.
//
// Busy sections. While a handler holds the thread nothing is read; Qt picks
// the widget for a press only when it reads it, after the handler may have
// switched the page. A press stamped while a busy section ran (or after its
// trigger, before it began) goes to the widget that was under its position
// when the section began, which is what the screen still showed.
class ClickRouter : public QObject
{
    Q_OBJECT
public:
    explicit ClickRouter(QObject *parent = nullptr);
    ~ClickRouter() override;

    // `part` (a viewport, a title row) is drawn inside `control` as one
    // window in a classic Windows control: for double clicks, a press on either
    // counts as a press on `control`.
    static void setControl(QWidget *part, QWidget *control);

    // For as long as it lives, presses stamped within its time go to the
    // widgets of `window` that were under them when it began.
    class BusySection
    {
    public:
        BusySection(ClickRouter &router, QWidget *window);
        ~BusySection();
        BusySection(const BusySection &) = delete;
        BusySection &operator=(const BusySection &) = delete;

    private:
        ClickRouter &m_router;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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

    void beginBusy(QWidget *window);
    void endBusy();
    void noteInput(const QEvent *event);
    quint64 eventClockNow() const;
    QWidget *control(QWidget *widget) const;
    bool routeBusyPress(QWidget *receiver, QMouseEvent *event);
    bool routeGrabbed(QWidget *receiver, QMouseEvent *event);
    bool pairPress(QWidget *receiver, QMouseEvent *event);
    void deliver(QWidget *target, QEvent::Type type, const QMouseEvent *event, QPoint windowPos);

    QElapsedTimer m_clock;
    // The smallest (clock - timestamp) over the input read so far: the input
    // read at once, not the input that waited in the queue.
    qint64 m_offset = std::numeric_limits<qint64>::max();
    quint64 m_lastInput = 0; // timestamp of the last input read
    Picture m_picture;
    QPointer<QWidget> m_lastPress; // control of the last press
    QPointer<QWidget> m_grab;      // takes the rest of a press routed away
    bool m_delivering = false;     // a routed event is being delivered
};
