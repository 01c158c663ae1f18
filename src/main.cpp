// Zelmor: a read-only reader of the poems of Zelmor, whose collection travels
// inside the executable.

#include "SystemEffects.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    SystemEffects effects; // the real boxes and the desktop's link handler
    TApplication app(argc, argv, effects);
    // The desktop entry's name, which Wayland's app_id carries, so that the
    // shell ties the windows to the entry (and takes their icon from it);
    // under X11 the entry names the window class instead (StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("zelmor"));

    TForm1 form1(effects); // the main window and its viewer; closing it ends the program

    // Showing runs the start-up sequence before the window becomes visible;
    // a failed step has shown its box and the window stays hidden.
    form1.show();
    if (!form1.startedUp())
        return 1;
    return app.exec();
}
