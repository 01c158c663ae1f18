#pragma once

#include <QMessageBox>

// The exit question: caption "Figyelem:", Yes and No in the system's
// language, Yes the default, no icon. It has no Cancel, so Escape and the
// close button must do nothing. QMessageBox would make No the escape button
// (setEscapeButton(nullptr) means "detect"), hence this subclass. Windows
// asks with its own box instead (SystemEffects::confirmExit), in these words.
class ExitQuestionBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit ExitQuestionBox(QWidget *owner);

    static QString caption();
    static QString question();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
