#include "Hint.h"

#include <QVariant>
#include <QWidget>

namespace hint {

static const char *const Property = "hint";

void set(QWidget *widget, const QString &text)
{
    widget->setProperty(Property, text);
}

QString of(const QWidget *widget)
{
    return widget->property(Property).toString();
}

QString longPart(const QString &text)
{
    const int bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.mid(bar + 1);
}

QString shortPart(const QString &text)
{
    const int bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

} // namespace hint
