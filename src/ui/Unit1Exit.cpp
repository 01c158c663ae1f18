// The end of the program: the close handler and "Kilépés", both behind the
// exit question, the shutdown steps after a Yes, and the end of the desktop
// session, which closes without asking and leaves the file.
#include "Unit1.h"

#include "Effects.h"
#include "HintTracker.h"
#include "Provisioning.h"
#include "TFDQuery.h"
#include "Unit2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopeGuard>

namespace {

// "használatásan" is spelt so on purpose; do not correct it.
const QString ExitPrompt = QStringLiteral("Program használatásan befejezése ?");

} // namespace

void TForm1::shutdown()
{
    FDQuery1->close();
    FDConnection1.disconnect();
    // Removed while the claim is still held: a copy starting right now
    // cannot have claimed and rewritten the file we delete. Only our own
    // file goes, whatever the name leads to by now.
    if (v_claim)
        provisioning::removeDatabaseFile(*v_claim);
    v_claim.reset();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (v_sessionEnding) {
        event->accept(); // no question, the file stays
        return;
    }
    // A compositor that lets the user activate this window beside the open
    // viewer (GNOME's mutter) hands it its close request: the viewer is
    // closed first, and the question waits for the next request.
    if (Form2 && Form2->isVisible()) {
        event->ignore();
        Form2->close();
        return;
    }
    FormClose(event);
}

// The prompt stands in the hint line while the question is open. The
// question belongs to the window that is active, to this one when none is.
bool TForm1::exitConfirmed()
{
    setHintLine(ExitPrompt);
    v_hints->hold(true);
    const auto release = qScopeGuard([this] { v_hints->hold(false); });
    QWidget *active = QApplication::activeWindow();
    return v_effects.confirmExit(active ? active : this);
}

void TForm1::FormClose(QCloseEvent *event)
{
    if (!exitConfirmed()) {
        event->ignore(); // the prompt stays until the hint line next changes
        return;
    }
    setHintLine(QString());
    shutdown();
    event->accept();
}

void TForm1::Kilps1Click()
{
    if (exitConfirmed()) {
        shutdown();
        // Ends the loop without closing the window: the close handler does
        // not run, so the question is asked once. (quit() would close every
        // window first and ask again.)
        QCoreApplication::exit(0);
    }
    setHintLine(QString());
}

void TForm1::sessionEnding()
{
    v_sessionEnding = true;
}
