/*
 * Joins the locale's short date and a time whose format has first lost its zone letters, so every
 * other choice of order and separators stays the locale's.
 */
#include "ClockText.h"

namespace {

bool isBlank(QChar c)
{
    return c.isSpace();
}

} // namespace

QString longTimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Text in quotes is literal, so a "t" there stays. An escaped '' flips the flag twice
            // and leaves it as it was.
            quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        // A run of "t" is the zone: drop it with the blanks before it, or,
        // where it leads, with the blanks after it.
        while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
            ++i;
        // "HH:mm:ss t" becomes "HH:mm:ss", and "tttt HH:mm" becomes "HH:mm"; no stray blank is
        // left.
        if (!out.isEmpty()) {
            while (!out.isEmpty() && isBlank(out.back()))
                out.chop(1);
        } else {
            while (i + 1 < format.size() && isBlank(format.at(i + 1)))
                ++i;
        }
    }
    return out.trimmed();
}

QString clockText(const QDateTime &moment, const QLocale &locale)
{
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    if (time == QTime(0, 0, 0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, longTimeFormatWithoutZone(locale));
}
