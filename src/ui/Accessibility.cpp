#include "Accessibility.h"

#include "Announcer.h"
#include "LineEditAccessible.h"
#include "MemoAccessible.h"
#include "TDBGrid.h"
#include "TDBGridAccessible.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const char RuleProperty[] = "zelmorRule";
const char CaptionProperty[] = "zelmorCaptionOf";

// A label that captions another control (the viewer's title and date note,
// the poem's text): told as that control's label, so a screen reader does
// not read it again among a window's loose labels, where it skips texts of
// fewer than three words, and speaks the window's description instead.
class CaptionAccessible : public QAccessibleWidget
{
public:
    explicit CaptionAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return own;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        auto *of = qobject_cast<QWidget *>(widget()->property(CaptionProperty).value<QObject *>());
        if ((match & QAccessible::Label) && of) {
            if (QAccessibleInterface *target = QAccessible::queryAccessibleInterface(of))
                found.append({target, QAccessible::Label});
        }
        return found;
    }
};

// A label of the program, named by its caption. A link label is a link,
// activated by the press action as a click activates it (and a tab stop,
// see TLabel). Whether it is a link is asked each time: Qt makes
// the interface as soon as the caption is set, before the label is a link.
class LabelAccessible : public QAccessibleWidget
{
public:
    explicit LabelAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        return label()->isLink() ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return label()->text();
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = label()->isLink();
        return s;
    }

    QStringList actionNames() const override
    {
        if (!label()->isLink())
            return {};
        return {QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString &action) override
    {
        if (label()->isLink() && action == QAccessibleActionInterface::pressAction())
            emit label()->clicked();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TLabel *label() const { return static_cast<TLabel *>(widget()); }
};

QAccessibleInterface *programKinds(const QString &className, QObject *object)
{
    if (className == QLatin1String("TLabel"))
        return new LabelAccessible(static_cast<TLabel *>(object));
    if (className == QLatin1String("TDBGrid"))
        return new TDBGridAccessible(static_cast<TDBGrid *>(object));
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("QPlainTextEdit"))
        return new MemoAccessible(static_cast<QPlainTextEdit *>(object));
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (className == QLatin1String("QLabel") && object->property(CaptionProperty).isValid())
        return new CaptionAccessible(static_cast<QLabel *>(object));
    if (className == QLatin1String("TPanel"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Pane);
    if (className == QLatin1String("QFrame") && object->property(RuleProperty).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Separator);
    return nullptr;
}

// Forgets the accessible interfaces of a widget's controls when it is shown:
// the next query makes new ones, at new AT-SPI paths that a client has not
// cached, so it asks their states again. The control with the focus keeps
// its own: a client follows it by its path.
class ShowRefresher : public QObject
{
public:
    explicit ShowRefresher(QWidget *watched) : QObject(watched)
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && QAccessible::isActive())
            refresh(static_cast<QWidget *>(watched));
        return false;
    }

private:
    static void refresh(QWidget *widget)
    {
        QList<QWidget *> controls = widget->findChildren<QWidget *>();
        controls.prepend(widget);
        for (QWidget *control : controls) {
            if (control == QApplication::focusWidget())
                continue;
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
};

} // namespace

namespace accessibility {

void install()
{
    QAccessible::installFactory(programKinds); // once: Qt ignores it again
}

void markRule(QWidget *widget)
{
    widget->setProperty(RuleProperty, true);
}

void markCaption(QLabel *label, QWidget *of)
{
    label->setProperty(CaptionProperty, QVariant::fromValue<QObject *>(of));
}

void refreshWhenShown(QWidget *widget)
{
    new ShowRefresher(widget);
}

} // namespace accessibility
