#include "HintTracker.h"

#include "Hint.h"
#include "Prompts.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>

namespace {

const char *const ActionHintProperty = "hint";

} // namespace

HintTracker::HintTracker(QLabel *line, QWidget *window)
    : QObject(window), m_line(line)
{
    // aboutToBlock is the moment the loop has handled its pending events and
    // is going to wait: the idle moment. It comes from nested loops (modal
    // boxes, the viewer) as well, since they share the thread's dispatcher.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &HintTracker::update);

    // Qt's own status tips would go to the status bar as a temporary message
    // and cover panel 0; the hint line is ours alone.
    window->installEventFilter(this);
}

void HintTracker::setActionHint(QAction *action, const QString &text)
{
    action->setProperty(ActionHintProperty, text);
}

QString HintTracker::actionHint(const QAction *action)
{
    return action ? action->property(ActionHintProperty).toString() : QString();
}

QString HintTracker::hintAt(const QPoint &globalPos)
{
    for (const QWidget *widget = QApplication::widgetAt(globalPos); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QString text = hint::of(widget);
        if (!text.isEmpty())
            return hint::longPart(text);
    }
    return QString();
}

void HintTracker::trackMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { setCurrent(hint::longPart(actionHint(menu->menuAction()))); });
    connect(menu, &QMenu::hovered, this,
            [this](QAction *action) { setCurrent(hint::longPart(actionHint(action))); });
    connect(menu, &QMenu::aboutToHide, this, [this] { setCurrent(QString()); });
}

void HintTracker::trackMenuBar(QMenuBar *bar)
{
    m_bar = bar;
}

void HintTracker::update()
{
    // An open menu brings its own hints.
    if (QApplication::activePopupWidget())
        return;
    // The menu bar holds the keyboard only between Alt and a choice or
    // Escape; its highlighted title speaks meanwhile.
    if (m_bar && m_bar->hasFocus()) {
        setCurrent(hint::longPart(actionHint(m_bar->activeAction())));
        return;
    }
    // A message box, the system's own or one that stands for it, is no
    // control of the program: while it is up the hint line keeps what it
    // shows (the exit prompt during the exit question).
    if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) || prompts::systemBoxOpen())
        return;
    setCurrent(hintAt(QCursor::pos()));
}

bool HintTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::StatusTip)
        return true;
    return QObject::eventFilter(watched, event);
}

void HintTracker::setCurrent(const QString &hint)
{
    if (hint == m_current)
        return;
    m_current = hint;
    if (m_line)
        m_line->setText(hint);
}
