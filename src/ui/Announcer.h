#pragma once

#include <QWidget>

// Speaks a short text through a screen reader without moving its focus: a
// notification that takes no room and draws nothing, shown anew for each
// text. Screen readers speak a notification when it is shown; a change of
// name or description they speak only on the control with the focus, and
// Qt 6.4's AT-SPI bridge sends those without their new text.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);
    QString lastText() const { return accessibleName(); }
};
