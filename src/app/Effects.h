#pragma once

#include <QString>

class QWidget;

// What the program does to the world outside its own windows: the boxes it
// opens and the addresses it hands to the desktop. The windows and the
// application object are given one Effects and make every such effect
// through it; SystemEffects makes them for real, and the tests give a
// recorder instead.
class Effects
{
public:
    virtual ~Effects() = default;

    // The general error report: an error that a handler does not deal with
    // itself, shown with its own text, an error icon and the application
    // title. Handlers catch their errors and pass them here; nothing may
    // unwind through Qt's event dispatch.
    virtual void showErrorReport(const QString &text) = 0;

    // A start-up step failed: the step's text, no icon, one "OK", centred on
    // the screen, the application title as caption. Returns when confirmed.
    virtual void showStartupFailure(const QString &text) = 0;

    // The exit question, owned by `owner`; true on Yes.
    virtual bool confirmExit(QWidget *owner) = 0;

    // Hands a mail or web address to the desktop's handler; the result is
    // ignored.
    virtual void openUrl(const QString &target) = 0;

protected:
    Effects() = default;
    Effects(const Effects &) = default;
    Effects &operator=(const Effects &) = default;
};
