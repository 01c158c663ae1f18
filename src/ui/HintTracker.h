#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;

// The hint line: keeps the program's current hint and writes it into one
// label (panel 0 of the main window's status bar) whenever it changes. It is
// the line's one writer.
//
// Whenever the event loop falls idle, the current hint becomes the long part
// of the hint of the widget under the pointer, in any window of the program,
// or of its nearest container that has one; nothing under the pointer (or a
// chain without hints) gives the empty text. While a menu is open, the
// highlighted item's hint is used instead, and closing the menu empties it.
//
// Where the pointer is comes from the events that the window system sends
// anyway (moves, presses, entering and leaving windows), seen through an
// application event filter; the widget under it is looked up in the
// program's own widgets at the idle moment, so a page that changes under a
// pointer at rest is seen too. The window system is asked only when the
// events cannot tell: the pointer outside the window whose events it gets
// (a held button, an open menu), when the window under it goes, and after
// a modal box, which keeps the pointer's moves from the windows it blocks.
class HintTracker : public QObject
{
    Q_OBJECT
public:
    // `line` is where the current hint is written; `window` is the main
    // window, whose status-tip events are kept from the status bar.
    HintTracker(QLabel *line, QWidget *window);

    // The long part of the hint chain of the widget at a global position;
    // empty where the program has no widget.
    static QString hintAt(const QPoint &globalPos);

    void trackMenu(QMenu *menu);
    // While Alt alone holds the menu bar (a title highlighted, no menu
    // open), the highlighted title's hint is the current hint.
    void trackMenuBar(QMenuBar *bar);

    QString current() const { return m_current; }

    // Writes `text` into the line now and leaves the current hint as it is,
    // so the text stays until the current hint next changes (the exit
    // prompt, the line emptied after the exit question).
    void showUntilChanged(const QString &text);

    // While held, the hint line keeps what it shows, whatever the pointer
    // does: the exit prompt while the exit question is up, which on
    // Windows is the system's own box, no window of Qt's.
    void hold(bool held) { m_held = held; }

    // The idle step: follows the pointer unless a menu or a message box is
    // open.
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The long part of the hint chain from `widget` up to its window.
    static QString hintOf(const QWidget *widget);
    // The pointer is at `globalPos`, as an event sent to `receiver` says.
    void follow(const QWidget *receiver, const QPoint &globalPos);
    QString hintUnderPointer();
    void setCurrent(const QString &hint);

    QPointer<QLabel> m_line;
    bool m_held = false;
    QPointer<QWidget> m_window;
    QPointer<QMenuBar> m_bar;
    QString m_current;

    QPoint m_pointer;                // global, as the last event gave it
    QPointer<QWidget> m_pointerIn;   // the program's window under it; none outside
    bool m_pointerInUnknown = false; // to be asked of the window system
};
