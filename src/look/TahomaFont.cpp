#include "TahomaFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

namespace {

const QString Condensed = QStringLiteral("DejaVu Sans Condensed");

QString &preferredFamily()
{
    static QString family = QStringLiteral("Tahoma");
    return family;
}

// True when Tahoma is there but only in lighter styles. Without any Tahoma
// the stand-in brings its own bold.
bool tahomaLacksBold()
{
    const QString &family = preferredFamily();
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString &style : styles) {
        if (QFontDatabase::weight(family, style) >= QFont::Bold)
            return false;
    }
    return !styles.isEmpty();
}

// Whether the system has the face. (Its styles are looked up by name;
// hasFamily() would list and compare every family of the system.)
bool present(const QString &family)
{
    return !QFontDatabase::styles(family).isEmpty();
}

// The first face of the two that the system has, else the first. A font
// names one face only: with a list of several, Qt looks up the fallback
// faces of each font at once (a sort of every face of the system), while
// with one it looks them up only for a character the face lacks.
QString firstPresent(const QString &first, const QString &second)
{
    return present(first) || !present(second) ? first : second;
}

} // namespace

QFont tahoma(int pixelSize, bool bold, bool italic)
{
    QFont font;
    const QString &family = preferredFamily();
    if (bold && tahomaLacksBold())
        font.setFamilies({firstPresent(Condensed, family)});
    else
        font.setFamilies({firstPresent(family, Condensed)});
    // On whole pixels, as Windows lays Tahoma out at 96 dpi: with fractional
    // advances (the desktop's light hinting) the same letter comes out
    // differently at each place, and each place is an image of its own.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

bool registerTahoma()
{
#ifdef Q_OS_LINUX
    // The regular face only: Wine's tahomabd.ttf draws the regular strokes
    // at bold widths, so bold text would look lighter than regular text.
    // Bold takes a stand-in instead (see tahoma() above).
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
#else
    // Windows has Tahoma of its own, regular and bold. There the Linux path
    // names a folder at the root of the current drive, which any user may
    // make: a font put there by somebody else must never be loaded.
    return false;
#endif
}

void fitTextToBox(QLabel *label)
{
    const int room = label->contentsRect().width();
    QFont font = label->font();
    int stretch = 100;
    int width = QFontMetrics(font).horizontalAdvance(label->text());
    // Each step measures again: narrowing by the ratio alone can miss by a
    // pixel where the face rounds its advances.
    while (stretch > 50 && width > room) {
        stretch = qMin(stretch - 1, stretch * room / width);
        font.setStretch(stretch);
        width = QFontMetrics(font).horizontalAdvance(label->text());
    }
    if (stretch != 100)
        label->setFont(font);
}

QString setPreferredFamily(const QString &family)
{
    QString previous = preferredFamily();
    preferredFamily() = family;
    return previous;
}
