#pragma once

#include "Effects.h"

#include <QList>
#include <QStringList>

// The program's effects recorded instead of made: no box opens, no mail
// program or browser starts. The exit question answers from `answers` in
// turn, Yes when they run out.
class RecordedEffects : public Effects
{
public:
    explicit RecordedEffects(QList<bool> answers = {}) : m_answers(std::move(answers)) {}

    void showErrorReport(const QString &text) override { reports << text; }
    void showStartupFailure(const QString &text) override { failures << text; }
    bool confirmExit(QWidget *) override
    {
        ++questions;
        return m_answers.isEmpty() ? true : m_answers.takeFirst();
    }
    void openUrl(const QString &target) override { opened << target; }

    QStringList reports;
    QStringList failures;
    int questions = 0;
    QStringList opened;

private:
    QList<bool> m_answers;
};
