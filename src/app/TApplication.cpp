#include "TApplication.h"

#include "ErrorReport.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include <exception>
#include <future>
#include <vector>

namespace {

// The six sizes of the program's icon.
std::vector<QImage> iconImages()
{
    std::vector<QImage> images;
    for (int size : {16, 32, 48, 64, 128, 256})
        images.emplace_back(QStringLiteral(":/icon/zelmor-%1.png").arg(size));
    return images;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The icon is decoded on a second thread while the font configuration
    // is read for Tahoma, which takes longer. Images may be made on any
    // thread, pixmaps only on this one. Reading them loads Qt's image-format
    // plugins, which the menu bar then finds ready for its own icon.
    // Not with MinGW: there the thread-local regular-expression stack that
    // loading the plugins leaves on the thread crashes the thread's exit,
    // and Windows has no font configuration to overlap with anyway.
#ifdef Q_OS_WIN
    auto images = std::async(std::launch::deferred, iconImages);
#else
    auto images = std::async(std::launch::async, iconImages);
#endif

    loadQtTranslations(QLocale::system());
    registerTahoma();

    // The program's icon, for the main window and its taskbar button; the
    // windows set none of their own.
    QIcon icon;
    for (const QImage &image : images.get())
        icon.addPixmap(QPixmap::fromImage(image));
    setWindowIcon(icon);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(QStringLiteral("Unknown error"));
    }
    return false;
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
    // The regular face only: Wine's tahomabd.ttf draws the regular strokes
    // at bold widths, so bold text would look lighter than regular text.
    // Bold takes a stand-in instead (see tahoma() in the window code).
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
}
