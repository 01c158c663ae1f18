#pragma once

#include "SystemEffects.h"
#include "Unit1.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The program (the main window and its viewer), started in a temporary working directory, the main window
// shown.
struct StartedWindows
{
    StartedWindows()
    {
        QDir::setCurrent(dir.path());
        form1 = std::make_unique<TForm1>(effects);
        form1->show();
        form1->makeHiddenParts(); // rather than on a later turn of the loop
    }
    QTemporaryDir dir;
    SystemEffects effects;
    std::unique_ptr<TForm1> form1;
};
