#include "SystemEffects.h"

#include "Platform.h"
#include "Prompts.h"

void SystemEffects::showErrorReport(const QString &text)
{
    prompts::showErrorReportBox(text);
}

void SystemEffects::showStartupFailure(const QString &text)
{
    prompts::showFailureBox(text);
}

bool SystemEffects::confirmExit(QWidget *owner)
{
    return prompts::askExitQuestion(owner);
}

void SystemEffects::openUrl(const QString &target)
{
    platform::openUrl(target);
}
