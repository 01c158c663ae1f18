#pragma once

// The program as the entry point makes it, started in a temporary working
// folder: the show runs the real start-up sequence (database file written
// from the embedded image, connection, list-all statement, count). Its
// effects are recorded in `effects`, which must outlive it. A start-up that
// fails ends the test program with the failure's text.
#include <QTest>
#include <memory>

#include "RecordedEffects.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WorkFolder.h"

class StartedForms
{
public:
    explicit StartedForms(RecordedEffects &effects) : form1(std::make_unique<TForm1>(effects))
    {
        form1->show();
        requireFixture(form1->startedUp(), effects.failures.join(QLatin1Char('\n')));
        form1->activateWindow();
        requireFixture(QTest::qWaitForWindowActive(form1.get()),
                       QStringLiteral("the main window never became active"));
        // What follows the first picture, made now rather than on a later
        // turn of the event loop.
        form1->makeHiddenParts();
        form2 = form1->Form2;
    }

    StartedForms(const StartedForms &) = delete;
    StartedForms &operator=(const StartedForms &) = delete;

    WorkFolder folder; // first in, last out: the windows hold its file
    std::unique_ptr<TForm1> form1;
    TForm2 *form2 = nullptr; // form1's own viewer
};
