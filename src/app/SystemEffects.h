#pragma once

#include "Effects.h"

// The real effects: Qt's message boxes (on Windows the system's own box for
// the exit question) and the desktop's handler for addresses.
class SystemEffects final : public Effects
{
public:
    void showErrorReport(const QString &text) override;
    void showStartupFailure(const QString &text) override;
    bool confirmExit(QWidget *owner) override;
    void openUrl(const QString &target) override;
};
