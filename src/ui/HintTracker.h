#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

// The hint line: keeps the program's current hint and writes it into one
// label (panel 0 of the main window's status bar) whenever it changes.
//
// Whenever the event loop falls idle, the current hint becomes the long part
// of the hint of the widget under the pointer, in any window of the program,
// or of its nearest container that has one; nothing under the pointer (or a
// chain without hints) gives the empty text. While a menu is open, the
// highlighted item's hint is used instead, and closing the menu empties it.
class HintTracker : public QObject
{
    Q_OBJECT
public:
    // `line` is where the current hint is written; `window` is the main
    // window, whose status-tip events are kept from the status bar.
    HintTracker(QLabel *line, QWidget *window);

    // Menu items carry their hints as the action property "hint".
    static void setActionHint(QAction *action, const QString &text);
    static QString actionHint(const QAction *action);

    // The long part of the hint chain of the widget at a global position;
    // empty where the program has no widget.
    static QString hintAt(const QPoint &globalPos);

    void trackMenu(QMenu *menu);
    // While Alt alone holds the menu bar (a title highlighted, no menu
    // open), the highlighted title's hint is the current hint.
    void trackMenuBar(QMenuBar *bar);

    QString current() const { return m_current; }

    // The idle step: follows the pointer unless a menu or a message box is
    // open.
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCurrent(const QString &hint);

    QPointer<QLabel> m_line;
    QPointer<QMenuBar> m_bar;
    QString m_current;
};
