#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The clock of the status bar: the locale's short date, a blank and its long
// time; at exactly midnight (h, m, s and ms all zero) the date alone.
QString clockText(const QDateTime &moment, const QLocale &locale);

// The locale's long time format without its time-zone part: the regional
// long time format the clock follows is hours, minutes and seconds (with
// the day-period marker where the region uses one), while Qt's long format
// also carries the zone's name ("t"), which a desktop clock does not show.
QString longTimeFormatWithoutZone(const QLocale &locale);
