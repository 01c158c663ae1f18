#include "TApplication.h"

#include "DesktopContrast.h"
#include "Effects.h"
#include "FirstPicture.h"
#include "Platform.h"
#include "ProgramStyle.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QResource>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The argument count Qt is given: the program's name and nothing after it.
int &programNameOnly(int argc)
{
    static int count = 1;
    count = argc > 0 ? 1 : 0;
    return count;
}

// Relative luminance as WCAG defines it.
double luminance(const QColor &colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TApplication::TApplication(int &argc, char **argv, Effects &effects)
    : QApplication(programNameOnly(argc), argv), m_effects(effects)
{
    setStyle(new ProgramStyle(style()->name()));
    m_contrast = new DesktopContrast(this);
    connect(m_contrast, &DesktopContrast::changed, this, &TApplication::applyColours);
    m_desktop = palette();
    applyColours();

    loadQtTranslations(QLocale::system());
    registerTahoma();

    // The program's icon, for the main window and its taskbar button; the
    // windows set none of their own. It is given when the first window is
    // shown: an icon set before a window is made goes to the window system
    // twice (when Qt makes the window and again when it finishes it), every
    // size copied each time; set at the show, between the two, it goes once.
    // Then it holds only the sizes of a title bar and a taskbar button; the
    // larger ones (of a task switcher), nine tenths of its pixels, follow
    // the first picture.
    installEventFilter(this);
}

QIcon TApplication::icon(int largest)
{
    // The pixmaps keep the pixels in the form the window system takes and
    // share the executable's bytes: nothing is converted.
    QIcon icon;
    for (int size : IconSizes) {
        if (size <= largest)
            icon.addPixmap(QPixmap::fromImage(iconImage(size), Qt::NoFormatConversion));
    }
    return icon;
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow()) {
        removeEventFilter(this);
        setWindowIcon(icon(32));
        afterFirstPicture(static_cast<QWidget *>(watched), [] { setWindowIcon(icon()); });
    }
    return QApplication::eventFilter(watched, event);
}

QImage TApplication::iconImage(int size)
{
    // Kept unencoded and uncompressed: the image reads the executable's
    // own bytes in place.
    const QResource pixels(QStringLiteral(":/icon/zelmor-%1.bgra").arg(size));
    const qint64 bytes = qint64(size) * size * 4;
    if (pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != bytes)
        return QImage();
    // B, G, R, A bytes: ARGB32 words where the machine is little-endian;
    // elsewhere they read as RGBA with red and blue exchanged.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return QImage(pixels.data(), size, size, qsizetype{size} * 4, QImage::Format_ARGB32);
    else
        return QImage(pixels.data(), size, size, qsizetype{size} * 4, QImage::Format_RGBA8888)
            .rgbSwapped();
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        m_effects.showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        m_effects.showErrorReport(QStringLiteral("Unknown error"));
    }
    return false;
}

bool TApplication::isDark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window))
           < luminance(palette.color(QPalette::WindowText));
}

bool TApplication::event(QEvent *event)
{
    // The desktop may turn dark while the program runs (a palette that is
    // not the program's own arrives).
    if (event->type() == QEvent::ApplicationPaletteChange && palette() != m_chosen) {
        m_desktop = palette();
        applyColours();
    }
    return QApplication::event(event);
}

QPalette TApplication::lightPalette()
{
    // Qt's light colours, written out: the style's standardPalette() cannot
    // give them, as under a dark desktop theme (GNOME's dark style through
    // the gtk3 theme) Qt 6.4's Fusion hands out its dark palette there.
    const QColor face(0xef, 0xef, 0xef);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    QPalette light;
    auto all = [&light](QPalette::ColorRole role, const QColor &colour) {
        light.setColor(QPalette::All, role, colour);
    };
    all(QPalette::WindowText, black);
    all(QPalette::Button, face);
    all(QPalette::Light, white);
    all(QPalette::Midlight, QColor(0xca, 0xca, 0xca));
    all(QPalette::Dark, QColor(0x9f, 0x9f, 0x9f));
    all(QPalette::Mid, QColor(0xb8, 0xb8, 0xb8));
    all(QPalette::Text, black);
    all(QPalette::BrightText, white);
    all(QPalette::ButtonText, black);
    all(QPalette::Base, white);
    all(QPalette::Window, face);
    all(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    all(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    all(QPalette::HighlightedText, white);
    all(QPalette::Link, QColor(0, 0, 0xff));
    all(QPalette::LinkVisited, QColor(0xff, 0, 0xff));
    all(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
    all(QPalette::NoRole, black);
    all(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    all(QPalette::ToolTipText, black);
    all(QPalette::PlaceholderText, QColor(0, 0, 0, 0x80));
    // Disabled controls: grey text on the face.
    const QColor grey(0xbe, 0xbe, 0xbe);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        light.setColor(QPalette::Disabled, role, grey);
    light.setColor(QPalette::Disabled, QPalette::Base, face);
    light.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xb1, 0xb1, 0xb1));
    light.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    return light;
}

double TApplication::contrast(const QColor &a, const QColor &b)
{
    return contrastRatio(a, b);
}

QColor TApplication::readableOn(QColor ground, const QColor &text, double ratio)
{
    // Darker under light text, lighter under dark text, in small steps that
    // keep the hue.
    const bool darken = luminance(text) > luminance(ground);
    for (int step = 0; step < 40 && contrastRatio(ground, text) < ratio; ++step) {
        const QColor next = darken ? ground.darker(108) : ground.lighter(108);
        if (next == ground)
            break;
        ground = next;
    }
    return ground;
}

QPalette TApplication::highContrastPalette(bool inverse)
{
    // The colours of GTK's own HighContrast and HighContrastInverse themes
    // (window, text, base, selection, link), so that the program looks as
    // the desktop's other windows do.
    const QColor face = inverse ? QColor(0x30, 0x30, 0x30) : QColor(0xfd, 0xfd, 0xfc);
    const QColor ink = inverse ? QColor(0xf3, 0xf3, 0xf1) : QColor(0x27, 0x2c, 0x2e);
    const QColor base = inverse ? QColor(0x2d, 0x2d, 0x2d) : QColor(Qt::white);
    const QColor text = inverse ? QColor(Qt::white) : QColor(Qt::black);
    const QColor borders = inverse ? QColor(0x68, 0x68, 0x68) : QColor(0x87, 0x7b, 0x6e);
    const QColor selected = inverse ? QColor(0x0f, 0x3b, 0x71) : QColor(0x1b, 0x6a, 0xcb);
    const QColor link = inverse ? QColor(0x35, 0x84, 0xe4) : QColor(0x1b, 0x6a, 0xcb);
    const QColor visited = inverse ? QColor(0x1b, 0x6a, 0xcb) : QColor(0x15, 0x53, 0x9e);
    QPalette high;
    auto all = [&high](QPalette::ColorRole role, const QColor &colour) {
        high.setColor(QPalette::All, role, colour);
    };
    all(QPalette::Window, face);
    all(QPalette::Button, face);
    all(QPalette::WindowText, ink);
    all(QPalette::ButtonText, ink);
    all(QPalette::Base, base);
    all(QPalette::AlternateBase, base);
    all(QPalette::Text, text);
    all(QPalette::BrightText, inverse ? QColor(Qt::black) : QColor(Qt::white));
    all(QPalette::Light, inverse ? borders.lighter(150) : QColor(Qt::white));
    all(QPalette::Midlight, inverse ? borders.lighter(120) : face.darker(110));
    all(QPalette::Mid, borders);
    all(QPalette::Dark, borders);
    all(QPalette::Shadow, inverse ? QColor(Qt::black) : borders.darker(150));
    // Every text at 7 : 1 at least, selected ones too.
    all(QPalette::Highlight, readableOn(selected, Qt::white, 7.0));
    all(QPalette::HighlightedText, Qt::white);
    all(QPalette::Link, link);
    all(QPalette::LinkVisited, visited);
    all(QPalette::NoRole, ink);
    all(QPalette::ToolTipBase, base);
    all(QPalette::ToolTipText, text);
    all(QPalette::PlaceholderText, inverse ? QColor(0x91, 0x91, 0x91) : QColor(0x5e, 0x5e, 0x5e));
    const QColor grey = inverse ? QColor(0x91, 0x91, 0x91) : QColor(0x6b, 0x6e, 0x70);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        high.setColor(QPalette::Disabled, role, grey);
    return high;
}

bool TApplication::highContrast()
{
    const auto *application = qobject_cast<const TApplication *>(QCoreApplication::instance());
    return application && application->m_highContrast;
}

void TApplication::applyColours()
{
    // Setting a palette tells every window of the change, this object too:
    // that one is the program's, not the desktop's.
    if (m_applying)
        return;
    const QScopedValueRollback applying(m_applying, true);
#ifdef Q_OS_WIN
    // The system's colours as they are, dark or light: a classic program
    // follows whatever scheme the user set, and Windows' dark mode leaves
    // these colours alone. A dark face is a scheme of the user's, where the
    // design's fixed colours cannot be read, as under a high-contrast one.
    m_highContrast = platform::highContrastOn() || isDark(palette());
    m_chosen = palette();
#else
    const DesktopContrast::Scheme scheme = m_contrast->scheme();
    m_highContrast = scheme != DesktopContrast::None;
    QPalette chosen = m_desktop;
    if (m_highContrast) {
        chosen = highContrastPalette(scheme == DesktopContrast::Inverse);
    } else if (isDark(chosen)) {
        // A platform theme that hands out a dark palette (the gtk3 theme
        // under GNOME's dark style) gives no colours the design's fixed
        // blue, teal and purple were chosen for; Qt's light ones stand in.
        chosen = lightPalette();
    }
    // A selected cell's text readable on its highlight, whatever the theme's
    // choice (Qt's own #308cc6 under white is 3.7 : 1). Only that role is
    // set on the desktop's palette, so the theme's later changes still show.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = chosen.color(group, QPalette::Highlight);
        const QColor readable = readableOn(highlight,
                                           chosen.color(group, QPalette::HighlightedText), 4.5);
        if (readable != highlight)
            chosen.setColor(group, QPalette::Highlight, readable);
    }
    m_chosen = chosen;
    if (chosen != palette())
        setPalette(chosen);
#endif
}

QTranslator *TApplication::loadQtTranslations(const QLocale &locale)
{
    auto *translator = new QTranslator(this);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    installTranslator(translator);
    return translator;
}

bool TApplication::registerTahoma()
{
#ifdef Q_OS_LINUX
    // The regular face only: Wine's tahomabd.ttf draws the regular strokes
    // at bold widths, so bold text would look lighter than regular text.
    // Bold takes a stand-in instead (see tahoma() in the window code).
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
#else
    // Windows has Tahoma of its own, regular and bold. There the Linux path
    // names a folder at the root of the current drive, which any user may
    // make: a font put there by somebody else must never be loaded.
    return false;
#endif
}
