#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Qt pairs two presses into a double click by time and distance only. Here
// a double click is one only when both presses went to the same control:
// the second press of a pair whose first press went elsewhere (a button
// that brought another page to the front in between) is an ordinary press.
class DoubleClickPairing
{
public:
    // `part` (a viewport, a title row) is drawn inside `control` as one
    // window in a classic Windows control: a press on either counts as a
    // press on `control`.
    static void setControl(QWidget *part, QWidget *control);
    // The control a press on `widget` counts for.
    static QWidget *control(QWidget *widget);

    // A press or double click read from the window system, as `receiver`
    // gets it. A double click that does not pair is delivered here as an
    // ordinary press, and true is returned: the event is done with.
    bool pressRead(QWidget *receiver, QMouseEvent *event);
    // A press that goes to `target` instead of where it was read: what it
    // is delivered as there (a double click only if it pairs).
    QEvent::Type pressRouted(QWidget *target, QEvent::Type type);

private:
    QPointer<QWidget> m_lastPress; // control of the last press
};

// Sends a copy of a mouse event read from the window system to `target` as
// `type`, at `windowPos` in the window's coordinates.
void deliverMouse(QWidget *target, QEvent::Type type, const QMouseEvent *event, QPoint windowPos);
