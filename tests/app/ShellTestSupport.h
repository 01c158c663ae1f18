#pragma once
// Shared by the shell's test programs: the application object the program
// uses, a temporary working directory per test, the two windows as the
// entry point makes them, and recorders for the boxes.

#include "ErrorReport.h"
#include "Prompts.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The program's own application object instead of QTEST_MAIN's.
#define ZELMOR_SHELL_TEST_MAIN(TestClass)                                                 \
    int main(int argc, char **argv)                                                       \
    {                                                                                     \
        TApplication app(argc, argv);                                                     \
        TestClass test;                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                        \
        return QTest::qExec(&test, argc, argv);                                           \
    }

// A fresh temporary working directory for one test; the previous one is
// restored afterwards.
class WorkDir
{
public:
    WorkDir() : m_previous(QDir::currentPath())
    {
        QVERIFY2(m_dir.isValid(), "no temporary directory");
        QDir::setCurrent(m_dir.path());
    }
    ~WorkDir() { QDir::setCurrent(m_previous); }
    QString path() const { return m_dir.path(); }
    QString database() const { return m_dir.filePath(QStringLiteral("Zelmor.db")); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// The two windows, created in the entry point's order.
struct Program
{
    TForm1 form1;
    TForm2 form2{&form1, form1.FDQuery1, form1.DataSource1};
    Program() { form1.Form2 = &form2; }
};

// Shows the main window, which runs the start-up, and waits until it is
// on screen and active, as a user finds it.
inline void showStarted(TForm1 &form)
{
    form.show();
    QVERIFY(form.startedUp());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Replaces the three box sinks for one test and records what reaches them.
// The exit question answers from `answers` in turn (Yes when they run out)
// and records what panel 0 showed while it was open.
class BoxRecorder
{
public:
    explicit BoxRecorder(QList<bool> answers = {}) : m_answers(std::move(answers))
    {
        m_failure = prompts::setFailureSink([this](const QString &text) { failures << text; });
        m_exit = prompts::setExitSink([this](QWidget *owner) {
            ++questions;
            if (auto *form = qobject_cast<TForm1 *>(owner ? owner->window() : nullptr))
                promptsSeen << form->StatusPanel0->text();
            else if (panel)
                promptsSeen << panel->text();
            return m_answers.isEmpty() ? true : m_answers.takeFirst();
        });
        m_report = setErrorReportSink([this](const QString &text) { reports << text; });
    }
    ~BoxRecorder()
    {
        prompts::setFailureSink(m_failure);
        prompts::setExitSink(m_exit);
        setErrorReportSink(m_report);
    }

    QStringList failures;
    QStringList reports;
    QStringList promptsSeen;
    int questions = 0;
    QLabel *panel = nullptr; // panel 0, when the owner is not the main window

private:
    QList<bool> m_answers;
    prompts::FailureSink m_failure;
    prompts::ExitSink m_exit;
    ErrorReportSink m_report;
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
