#include "Prompts.h"

#include "ApplicationTitle.h"
#include "ExitQuestionBox.h"
#include "FrameCentring.h"

#include <QMessageBox>

namespace prompts {
namespace {

FailureSink &failureSink()
{
    static FailureSink current;
    return current;
}

ExitSink &exitSink()
{
    static ExitSink current;
    return current;
}

} // namespace

void failure(const QString &text)
{
    if (const FailureSink &replaced = failureSink())
        replaced(text);
    else
        showFailureBox(text);
}

bool confirmExit(QWidget *owner)
{
    if (const ExitSink &replaced = exitSink())
        return replaced(owner);
    return askExitQuestion(owner);
}

FailureSink setFailureSink(FailureSink sink)
{
    FailureSink previous = std::move(failureSink());
    failureSink() = std::move(sink);
    return previous;
}

ExitSink setExitSink(ExitSink sink)
{
    ExitSink previous = std::move(exitSink());
    exitSink() = std::move(sink);
    return previous;
}

void showFailureBox(const QString &text)
{
    // No owner: the main window has never been visible.
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    centreFrameWhenShown(&box);
    box.exec();
}

bool askExitQuestion(QWidget *owner)
{
    ExitQuestionBox box(owner);
    // By its frame, as the other boxes and windows: placed by its inside it
    // would sit half a title bar too high.
    centreFrameWhenShown(&box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace prompts
