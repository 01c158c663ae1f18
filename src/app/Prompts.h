#pragma once

#include <QString>
#include <functional>

class QWidget;

// The two boxes of start-up and exit. Each goes through a sink that tests
// may replace; an empty sink means the real box.
namespace prompts {

// A start-up step failed: the step's text, no icon, one "OK", centred on
// the screen, the application title as caption. Returns when confirmed.
void failure(const QString &text);

// The exit question, owned by `owner`; true on Yes.
bool confirmExit(QWidget *owner);

using FailureSink = std::function<void(const QString &text)>;
using ExitSink = std::function<bool(QWidget *owner)>;
FailureSink setFailureSink(FailureSink sink); // returns the previous one
ExitSink setExitSink(ExitSink sink);          // returns the previous one

// True while the system's own box is open (the exit question on Windows),
// which is no window of Qt's: nothing in Qt tells that it is up.
bool systemBoxOpen();

// The real boxes.
void showFailureBox(const QString &text);
bool askExitQuestion(QWidget *owner);

} // namespace prompts
