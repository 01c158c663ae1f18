/*
 * Asks a Yes/No question in a modal box whose event handlers swallow Escape and closing, leaving
 * the two buttons to answer.
 */
#include "ExitQuestionBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

QString ExitQuestionBox::caption()
{
    return QStringLiteral("Figyelem:");
}

QString ExitQuestionBox::question()
{
    return QStringLiteral("Biztosan be kívánja fejezni a program használatát ?");
}

ExitQuestionBox::ExitQuestionBox(QWidget *owner)
    : QMessageBox(QMessageBox::NoIcon, caption(), question(), QMessageBox::Yes | QMessageBox::No,
                  owner)
{
    setDefaultButton(QMessageBox::Yes);
    setWindowModality(Qt::ApplicationModal);
}

void ExitQuestionBox::keyPressEvent(QKeyEvent *event)
{
    // Kept from the base class, which would take it as a click on No; other keys, Enter included,
    // still reach it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void ExitQuestionBox::closeEvent(QCloseEvent *event)
{
    // The answer is always Yes or No.
    event->ignore();
}
