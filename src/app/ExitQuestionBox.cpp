#include "ExitQuestionBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

ExitQuestionBox::ExitQuestionBox(QWidget *owner)
    : QMessageBox(QMessageBox::NoIcon, QStringLiteral("Figyelem:"),
                  QStringLiteral("Biztosan be kívánja fejezni a program használatát ?"),
                  QMessageBox::Yes | QMessageBox::No, owner)
{
    setDefaultButton(QMessageBox::Yes);
    setWindowModality(Qt::ApplicationModal);
}

void ExitQuestionBox::keyPressEvent(QKeyEvent *event)
{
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
