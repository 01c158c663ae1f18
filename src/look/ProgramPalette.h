#pragma once

#include <QObject>
#include <QPalette>

class DesktopContrast;
class QApplication;

// The program's colours, chosen from the user's scheme and set as the
// application's palette, at start and whenever the scheme changes.
//
// On Windows the system's, whatever scheme the user set. On Linux a
// high-contrast scheme of the desktop (DesktopContrast) brings its own
// colours; otherwise a light desktop palette is used as it is and a dark
// one, which the design's fixed colours (blue cells, teal and purple lines)
// were not chosen for, is replaced by fixed light colours (Qt's own). Under
// a high-contrast scheme (highContrast()) those fixed colours give way to
// the scheme's text colour. Everywhere but Windows a selection too pale for
// its text is darkened until the text reads at 4.5 : 1.
class ProgramPalette : public QObject
{
    Q_OBJECT
public:
    // Sets the application's palette and follows the desktop from then on;
    // the application owns it. One at a time.
    explicit ProgramPalette(QApplication *application);
    ~ProgramPalette() override;

    // For the application's QEvent::ApplicationPaletteChange: a palette
    // that is not the program's own is the desktop's new one (it may have
    // turned dark while the program runs).
    void applicationPaletteChanged();

    // True while the desktop's high-contrast scheme is in force: texts that
    // the design colours take the palette's text colour then.
    static bool highContrast();
    // True when `palette` draws light text on a dark window.
    static bool isDark(const QPalette &palette);
    // The light colours that replace a dark desktop palette: fixed, the
    // same whatever the desktop's theme.
    static QPalette lightPalette();
    // The colours of GNOME's HighContrast theme, or of HighContrastInverse.
    static QPalette highContrastPalette(bool inverse);
    // WCAG's contrast ratio of two colours (1 to 21).
    static double contrast(const QColor &a, const QColor &b);
    // `ground`, darkened (under a light `text`) or lightened until `text`
    // reads on it at `ratio`, as far as it can go.
    static QColor readableOn(QColor ground, const QColor &text, double ratio);

private:
    void apply();

    DesktopContrast *m_contrast = nullptr;
    bool m_highContrast = false;
    QPalette m_desktop; // the palette the desktop (or Qt's theme) gave last
    QPalette m_chosen;  // the palette the program chose from it
    bool m_applying = false;
};
