#pragma once
// Shared by the shell's test programs: the application object the program
// uses, a temporary working folder per test (WorkFolder), the started main
// window, and recorders for the boxes.

#include "MissingTool.h"
#include "RecordedEffects.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WorkFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// Base of the shell's test classes. The application object reports an error
// that escapes an event handler to `escaped`; a test that provokes one takes
// it from there, and one left behind fails the test.
class ShellTest : public QObject
{
    Q_OBJECT
public:
    explicit ShellTest(RecordedEffects &effects) : escaped(effects) {}

protected:
    RecordedEffects &escaped;

private slots:
    void cleanup()
    {
        const QStringList left = std::exchange(escaped.reports, {});
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("an error escaped a handler: ")
                                            + left.join(QStringLiteral("; "))));
    }
};

// The program's own application object instead of QTEST_MAIN's.
#define ZELMOR_SHELL_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        RecordedEffects escaped;                                                                   \
        TApplication app(argc, argv, escaped);                                                     \
        TestClass test(escaped);                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return exitCodeWithSkips(QTest::qExec(&test, argc, argv));                                 \
    }

// Shows the main window, which runs the start-up, and waits until it is
// on screen and active, as a user finds it. A window that does not get
// there ends the test program: what follows would test half a program.
inline void showStarted(TForm1 &form, const std::function<void(TForm1 &)> &atFirstShow = {})
{
    form.show();
    requireFixture(form.startedUp(), QStringLiteral("the start-up sequence failed"));
    if (atFirstShow)
        atFirstShow(form); // the loop has not run: the hidden parts are not made yet
    requireFixture(QTest::qWaitForWindowExposed(&form), QStringLiteral("the window never showed"));
    form.activateWindow();
    requireFixture(QTest::qWaitForWindowActive(&form),
                   QStringLiteral("the window never became active"));
    // What follows the first picture, made now rather than on a later turn
    // of the event loop.
    form.makeHiddenParts();
}

// Records the windows' effects instead of making them (see RecordedEffects)
// and what panel 0 showed while the exit question was open.
class BoxRecorder : public RecordedEffects
{
public:
    using RecordedEffects::RecordedEffects;

    bool confirmExit(QWidget *owner) override
    {
        if (auto *form = qobject_cast<TForm1 *>(owner ? owner->window() : nullptr))
            promptsSeen << form->StatusPanel0->text();
        else if (panel)
            promptsSeen << panel->text();
        return RecordedEffects::confirmExit(owner);
    }

    QStringList promptsSeen;
    QLabel *panel = nullptr; // panel 0, when the owner is not the main window
};

// Lets the event loop run and fall idle (a blocking loop, so the idle
// moment the hint line waits for really comes).
inline void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray embeddedCollection()
{
    return fileBytes(QStringLiteral(ZELMOR_DB_FILE));
}
