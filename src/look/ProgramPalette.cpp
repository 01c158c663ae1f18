#include "ProgramPalette.h"

#include "DesktopContrast.h"
#include "Platform.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// The one the application made; highContrast() asks it.
const ProgramPalette *current = nullptr;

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

ProgramPalette::ProgramPalette(QApplication *application) : QObject(application)
{
    current = this;
    m_contrast = new DesktopContrast(this);
    connect(m_contrast, &DesktopContrast::changed, this, &ProgramPalette::apply);
    m_desktop = QApplication::palette();
    apply();
}

ProgramPalette::~ProgramPalette()
{
    if (current == this)
        current = nullptr;
}

void ProgramPalette::applicationPaletteChanged()
{
    if (QApplication::palette() != m_chosen) {
        m_desktop = QApplication::palette();
        apply();
    }
}

bool ProgramPalette::highContrast()
{
    return current && current->m_highContrast;
}

bool ProgramPalette::isDark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window))
           < luminance(palette.color(QPalette::WindowText));
}

QPalette ProgramPalette::lightPalette()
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

double ProgramPalette::contrast(const QColor &a, const QColor &b)
{
    return contrastRatio(a, b);
}

QColor ProgramPalette::readableOn(QColor ground, const QColor &text, double ratio)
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

QPalette ProgramPalette::highContrastPalette(bool inverse)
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

void ProgramPalette::apply()
{
    // Setting a palette tells every window of the change, the application
    // too: that one is the program's, not the desktop's.
    if (m_applying)
        return;
    const QScopedValueRollback applying(m_applying, true);
#ifdef Q_OS_WIN
    // The system's colours as they are, dark or light: a classic program
    // follows whatever scheme the user set, and Windows' dark mode leaves
    // these colours alone. A dark face is a scheme of the user's, where the
    // design's fixed colours cannot be read, as under a high-contrast one.
    m_highContrast = platform::highContrastOn() || isDark(QApplication::palette());
    m_chosen = QApplication::palette();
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
    if (chosen != QApplication::palette())
        QApplication::setPalette(chosen);
#endif
}
