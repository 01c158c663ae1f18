#pragma once

// The two windows as the entry point makes them, started in a temporary
// working directory: the show runs the real start-up sequence (database file
// written from the embedded image, connection, list-all statement, count).
// Their effects are recorded in `effects`, which must outlive them.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "RecordedEffects.h"
#include "Unit1.h"
#include "Unit2.h"

class StartedForms
{
public:
    explicit StartedForms(RecordedEffects &effects)
    {
        QVERIFY2(m_dir.isValid(), "temporary directory");
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        form1 = std::make_unique<TForm1>(effects);
        form2 = std::make_unique<TForm2>(form1.get(), form1->FDQuery1, form1->DataSource1);
        form1->Form2 = form2.get();
        form1->show();
        QVERIFY2(form1->startedUp(), qPrintable(effects.failures.join(QLatin1Char('\n'))));
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
    }

    ~StartedForms()
    {
        form2.reset();
        form1.reset();
        QDir::setCurrent(m_previousDir);
    }

    StartedForms(const StartedForms &) = delete;
    StartedForms &operator=(const StartedForms &) = delete;

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};
