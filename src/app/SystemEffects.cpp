#include "SystemEffects.h"

#include "ApplicationTitle.h"
#include "ExitQuestionBox.h"
#include "FrameCentring.h"
#include "Platform.h"

#include <QApplication>
#include <QMessageBox>

void SystemEffects::showErrorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SystemEffects::showStartupFailure(const QString &text)
{
    // No owner: the main window has never been visible.
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    centreFrameWhenShown(&box);
    box.exec();
}

bool SystemEffects::confirmExit(QWidget *owner)
{
#ifdef Q_OS_WIN
    // The system's own box, in the system's language. Its owner is the
    // owner's window as the system knows it, which exists only on Qt's
    // Windows platform (not on the offscreen one of the tests).
    quintptr native = 0;
    if (owner && QGuiApplication::platformName() == QLatin1String("windows"))
        native = quintptr(owner->window()->winId());
    return platform::askYesNo(native, ExitQuestionBox::caption(), ExitQuestionBox::question());
#else
    ExitQuestionBox box(owner);
    // By its frame, as the other boxes and windows: placed by its inside it
    // would sit half a title bar too high.
    centreFrameWhenShown(&box);
    return box.exec() == QMessageBox::Yes;
#endif
}

void SystemEffects::openUrl(const QString &target)
{
    platform::openUrl(target);
}
