/*
 * Keeps a hint as a dynamic property of its owner and splits it at the first bar.
 */
#include "Hint.h"

#include <QObject>
#include <QVariant>

namespace hint {

static const char *const Property = "hint";

void set(QObject *owner, const QString &text)
{
    owner->setProperty(Property, text);
}

QString of(const QObject *owner)
{
    return owner ? owner->property(Property).toString() : QString();
}

QString longPart(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // "a|b|c" has its first bar at 1, so this gives "b|c"; "a|" gives an empty text.
    return bar < 0 ? text : text.mid(bar + 1);
}

QString shortPart(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

} // namespace hint
