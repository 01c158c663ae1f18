#include "AccentHeight.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

int accentHeight(const QFontMetrics &metrics)
{
    // The ink of the capitals with the tallest accents, above the baseline.
    return -metrics.tightBoundingRect(QStringLiteral("ÉÁŐŰ")).top();
}
