#include "Announcer.h"

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::say(const QString &text)
{
    // Hidden first: only a new showing is spoken, also for the same text.
    hide();
    setAccessibleName(text);
    if (parentWidget() && parentWidget()->isVisible())
        show();
}
