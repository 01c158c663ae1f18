#include "TahomaFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

// True when Tahoma is there but only in lighter styles. Without any Tahoma
// the system's fallback family brings its own bold.
bool tahomaLacksBold()
{
    const QStringList styles = QFontDatabase::styles(Tahoma);
    for (const QString &style : styles) {
        if (QFontDatabase::weight(Tahoma, style) >= QFont::Bold)
            return false;
    }
    return !styles.isEmpty();
}

} // namespace

QFont tahoma(int pixelSize, bool bold, bool italic)
{
    QFont font(Tahoma);
    if (bold && tahomaLacksBold()) {
        font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), Tahoma});
        // On whole pixels, as the Tahoma beside it is: with fractional
        // advances the same letter comes out differently at each place.
        font.setHintingPreference(QFont::PreferFullHinting);
    }
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
