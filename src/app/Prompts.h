#pragma once

#include <QString>

class QWidget;

// The program's real boxes, which SystemEffects shows.
namespace prompts {

// The general error report: the error's text, an error icon, the
// application title; owned by the active window.
void showErrorReportBox(const QString &text);

// A start-up step's failure: the step's text, no icon, one "OK", centred on
// the screen, the application title as caption.
void showFailureBox(const QString &text);

// The exit question, owned by `owner`; true on Yes.
bool askExitQuestion(QWidget *owner);

} // namespace prompts
