// The program as its entry point runs it, with the boxes printed on stdout
// instead of shown, and the exit question answered Yes by the close box
// right after a successful start. It tells the preloaded fault library
// (faultshim.c) where the start-up is, so each I/O call is known by step.

#include "Effects.h"
#include "TApplication.h"
#include "Unit1.h"

#include <cstdio>

extern "C" void zelmor_fault_phase(int phase) __attribute__((weak));

namespace {

// Past the nine start-up steps: the exit.
constexpr int ExitPhase = 10;

void reachedPhase(int phase)
{
    if (zelmor_fault_phase)
        zelmor_fault_phase(phase);
}

class PrintedEffects : public Effects
{
public:
    void showErrorReport(const QString &text) override { print("report", text); }
    void showStartupFailure(const QString &text) override { print("failure", text); }
    bool confirmExit(QWidget *) override
    {
        print("question", QString());
        return true;
    }
    void openUrl(const QString &) override {}

private:
    static void print(const char *what, const QString &text)
    {
        std::printf("%s: %s\n", what, text.toUtf8().constData());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    PrintedEffects effects;
    TApplication app(argc, argv, effects);

    TForm1 form1(effects);
    QObject::connect(&form1, &TForm1::startupStepDone, &reachedPhase);

    form1.show();
    if (!form1.startedUp())
        return 1;
    reachedPhase(ExitPhase);
    return form1.close() ? 0 : 2;
}
