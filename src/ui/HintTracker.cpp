#include "HintTracker.h"

#include "Hint.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>

HintTracker::HintTracker(QLabel *line, QWidget *window)
    : QObject(window), m_line(line), m_window(window)
{
    // aboutToBlock is the moment the loop has handled its pending events and
    // is going to wait: the idle moment. It comes from nested loops (modal
    // boxes, the viewer) as well, since they share the thread's dispatcher.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &HintTracker::update);

    // Every window's pointer events, and the main window's status tips.
    qApp->installEventFilter(this);
}

QString HintTracker::hintOf(const QWidget *widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QString text = hint::of(widget);
        if (!text.isEmpty())
            return hint::longPart(text);
    }
    return QString();
}

QString HintTracker::hintAt(const QPoint &globalPos)
{
    return hintOf(QApplication::widgetAt(globalPos));
}

void HintTracker::trackMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { setCurrent(hint::longPart(hint::of(menu->menuAction()))); });
    connect(menu, &QMenu::hovered, this,
            [this](QAction *action) { setCurrent(hint::longPart(hint::of(action))); });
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
        setCurrent(hint::longPart(hint::of(m_bar->activeAction())));
        return;
    }
    // A message box is no control of the program: while it is up the hint
    // line keeps what it shows.
    if (m_held || qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        return;
    setCurrent(hintUnderPointer());
}

QString HintTracker::hintUnderPointer()
{
    if (m_pointerInUnknown) {
        m_pointerInUnknown = false;
        m_pointerIn = QApplication::topLevelAt(m_pointer);
    }
    QWidget *window = m_pointerIn;
    if (!window || !window->isVisible())
        return QString();
    QWidget *child = window->childAt(window->mapFromGlobal(m_pointer));
    return hintOf(child ? child : window);
}

void HintTracker::follow(const QWidget *receiver, const QPoint &globalPos)
{
    m_pointer = globalPos;
    QWidget *window = receiver->window();
    // A window gets the pointer's events from outside itself only while it
    // holds the pointer: a held button, an open menu.
    m_pointerInUnknown = !window->geometry().contains(globalPos);
    m_pointerIn = m_pointerInUnknown ? nullptr : window;
}

bool HintTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::StatusTip:
        // Qt's own status tips would go to the status bar as a temporary
        // message and cover panel 0; the hint line is ours alone.
        if (widget == m_window)
            return true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        follow(widget, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Enter:
        if (const auto *enter = dynamic_cast<QEnterEvent *>(event))
            follow(widget, enter->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        if (widget->isWindow() && widget == m_pointerIn)
            m_pointerIn = nullptr;
        break;
    case QEvent::Hide:
        // A window gone from under the pointer (a menu after its choice)
        // uncovers another without a word from the window system.
        if (widget == m_pointerIn)
            m_pointerInUnknown = true;
        break;
    case QEvent::WindowUnblocked:
        // The modal box kept the pointer's moves from this window.
        if (widget->isWindow()) {
            m_pointer = QCursor::pos();
            m_pointerInUnknown = true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HintTracker::showUntilChanged(const QString &text)
{
    if (m_line)
        m_line->setText(text);
}

void HintTracker::setCurrent(const QString &hint)
{
    if (hint == m_current)
        return;
    m_current = hint;
    if (m_line)
        m_line->setText(hint);
}
