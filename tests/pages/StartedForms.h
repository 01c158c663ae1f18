#pragma once

// The two windows as the entry point makes them, started in a temporary
// working directory: the show runs the real start-up sequence (database file
// written from the embedded image, connection, list-all statement, count).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "Prompts.h"
#include "Unit1.h"
#include "Unit2.h"

class StartedForms
{
public:
    StartedForms()
    {
        QVERIFY2(m_dir.isValid(), "temporary directory");
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // A failing step would otherwise wait in a modal box.
        m_previousFailure = prompts::setFailureSink(
            [this](const QString &text) { startupFailures << text; });
        form1 = std::make_unique<TForm1>();
        form2 = std::make_unique<TForm2>(form1.get(), form1->FDQuery1, form1->DataSource1);
        form1->Form2 = form2.get();
        form1->show();
        QVERIFY2(form1->startedUp(), qPrintable(startupFailures.join(QLatin1Char('\n'))));
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }

    ~StartedForms()
    {
        form2.reset();
        form1.reset();
        prompts::setFailureSink(m_previousFailure);
        QDir::setCurrent(m_previousDir);
    }

    StartedForms(const StartedForms &) = delete;
    StartedForms &operator=(const StartedForms &) = delete;

    QStringList startupFailures;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    prompts::FailureSink m_previousFailure;
};
