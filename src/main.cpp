// Zelmor: a read-only reader of the poems of Zelmor, whose collection travels
// inside the executable.

#include "SystemEffects.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char *argv[])
{
    SystemEffects effects; // the real boxes and the desktop's link handler
    TApplication app(argc, argv, effects);

    TForm1 form1(effects); // the first window: closing it ends the program
    TForm2 form2(&form1, form1.FDQuery1, form1.DataSource1);
    form1.Form2 = &form2;

    // Showing runs the start-up sequence before the window becomes visible;
    // a failed step has shown its box and the window stays hidden.
    form1.show();
    if (!form1.startedUp())
        return 1;
    return app.exec();
}
