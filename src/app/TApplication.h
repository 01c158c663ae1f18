#pragma once

#include <QApplication>
#include <QIcon>
#include <QImage>

class Effects;
class ProgramPalette;
class QLocale;
class QTranslator;

// The application object. Besides Qt's own set-up it gives the program its
// look (ProgramStyle, ProgramPalette, Tahoma where the Wine fonts are
// installed), loads Qt's translations for the system's language (so the
// Yes/No buttons of the exit question speak it), and turns an error that
// escapes an event handler into the general error report of the effects it
// is given, instead of letting it unwind through Qt.
//
// It takes no command line: Qt sees the program's name alone, so none of
// Qt's own options (-style, -stylesheet, -reverse, ...) changes the program.
// Qt's environment variables still work, for tests and developers.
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

    // Installs qtbase_<lang>.qm for `locale` from Qt's translation
    // directory and returns it (owned by the application); null when there
    // is none for that language.
    QTranslator *loadQtTranslations(const QLocale &locale);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Effects &m_effects;
    ProgramPalette *m_palette = nullptr;
};
