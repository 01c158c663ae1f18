#pragma once

#include <QApplication>
#include <QIcon>
#include <QImage>

class Effects;
class QLocale;
class QPalette;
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
// It keeps to light colours: the design's fixed colours (blue cells, teal
// and purple lines) were chosen for light system colours, so a dark desktop
// palette is replaced by fixed light colours (Qt's own light ones), as a
// classic Windows program stays light whatever the desktop does. A light
// desktop palette is used as it is.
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
    void keepLightPalette();

    Effects &m_effects;
};
