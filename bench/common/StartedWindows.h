#pragma once

#include "SystemEffects.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The two windows, started in a temporary working directory, the main one
// shown.
struct StartedWindows
{
    StartedWindows()
    {
        QDir::setCurrent(dir.path());
        form1 = std::make_unique<TForm1>(effects);
        form2 = std::make_unique<TForm2>(form1.get(), form1->FDQuery1, form1->DataSource1);
        form1->Form2 = form2.get();
        form1->show();
    }
    QTemporaryDir dir;
    SystemEffects effects;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};
