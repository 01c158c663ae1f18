#pragma once

#include <QApplication>

class QLocale;

// The application object. Besides Qt's own set-up it loads Qt's translations
// for the system's language (so the Yes/No buttons of the exit question
// speak it), makes Tahoma available where the Wine fonts are installed, and
// turns an error that escapes an event handler into the general error
// report instead of letting it unwind through Qt.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Installs qtbase_<lang>.qm for `locale` from Qt's translation
    // directory; false when there is none for that language.
    bool loadQtTranslations(const QLocale &locale);

    // Registers the metric-compatible Tahoma of Debian's fonts-wine; false
    // when it is not installed (the system sans is used then).
    static bool registerTahoma();
};
