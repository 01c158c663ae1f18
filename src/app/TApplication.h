#pragma once

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>

class DesktopContrast;
class Effects;
class QLocale;
class QTranslator;

// The application object. Besides Qt's own set-up it loads Qt's translations
// for the system's language (so the Yes/No buttons of the exit question
// speak it), makes Tahoma available where the Wine fonts are installed, and
// turns an error that escapes an event handler into the general error
// report of the effects it is given, instead of letting it unwind through Qt.
//
// It takes no command line: Qt sees the program's name alone, so none of
// Qt's own options (-style, -stylesheet, -reverse, ...) changes the program.
// Qt's environment variables still work, for tests and developers.
//
// Its colours: on Windows the system's, whatever scheme the user set. On
// Linux a high-contrast scheme of the desktop (DesktopContrast) brings its
// own colours; otherwise a light desktop palette is used as it is and a dark
// one, which the design's fixed colours (blue cells, teal and purple lines)
// were not chosen for, is replaced by fixed light colours (Qt's own). Under
// a high-contrast scheme (highContrast()) those fixed colours give way to
// the scheme's text colour. Everywhere but Windows a selection too pale for
// its text is darkened until the text reads at 4.5 : 1.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    // `effects` must outlive the application object.
    TApplication(int &argc, char **argv, Effects &effects);

    bool notify(QObject *receiver, QEvent *event) override;

    // The sizes of the program's icon, and the icon in one of them, its
    // pixels read in place from the executable; null for another size.
    static constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
    static QImage iconImage(int size);
    // The program's icon in its sizes up to `largest`.
    static QIcon icon(int largest = 256);
    // True when `palette` draws light text on a dark window.
    static bool isDark(const QPalette &palette);
    // The light colours that replace a dark desktop palette: fixed, the
    // same whatever the desktop's theme.
    static QPalette lightPalette();
    // The colours of GNOME's HighContrast theme, or of HighContrastInverse.
    static QPalette highContrastPalette(bool inverse);
    // True while the desktop's high-contrast scheme is in force: texts that
    // the design colours take the palette's text colour then.
    static bool highContrast();
    // WCAG's contrast ratio of two colours (1 to 21).
    static double contrast(const QColor &a, const QColor &b);
    // `ground`, darkened (under a light `text`) or lightened until `text`
    // reads on it at `ratio`, as far as it can go.
    static QColor readableOn(QColor ground, const QColor &text, double ratio);

    // Installs qtbase_<lang>.qm for `locale` from Qt's translation
    // directory and returns it (owned by the application); null when there
    // is none for that language.
    QTranslator *loadQtTranslations(const QLocale &locale);

    // On Linux, registers the metric-compatible regular Tahoma of Debian's
    // fonts-wine (not its bold file); false when it is not installed (the
    // system sans is used then), and on Windows, whose own Tahoma serves.
    static bool registerTahoma();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColours();

    Effects &m_effects;
    DesktopContrast *m_contrast = nullptr;
    bool m_highContrast = false;
    QPalette m_desktop; // the palette the desktop (or Qt's theme) gave last
    QPalette m_chosen;  // the palette the program chose from it
    bool m_applying = false;
};
