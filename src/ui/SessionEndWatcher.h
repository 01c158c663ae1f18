#pragma once

#include <QObject>

#include <functional>

// Tells when the program is being ended from outside: the application
// receives a quit request (the desktop session manager's "die" at logout,
// the system's end-of-session). Qt then closes every window before ending
// the loop; the callback runs first, so the main window can close without
// the exit question and leave the database file in place.
//
// The session manager's commitDataRequest is no such sign: it also comes for
// a mere checkpoint, after which the session goes on.
class SessionEndWatcher : public QObject
{
    Q_OBJECT
public:
    SessionEndWatcher(std::function<void()> onEnd, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onEnd;
};
