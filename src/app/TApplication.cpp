#include "TApplication.h"

#include "ErrorReport.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QTranslator>

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    loadQtTranslations(QLocale::system());
    registerTahoma();

    // The program's icon, for the main window and its taskbar button; the
    // windows set none of their own.
    QIcon icon;
    for (int size : IconSizes)
        icon.addPixmap(QPixmap::fromImage(iconImage(size)));
    setWindowIcon(icon);
}

QImage TApplication::iconImage(int size)
{
    // Kept unencoded and uncompressed: the image reads the executable's
    // own bytes in place.
    const QResource pixels(QStringLiteral(":/icon/zelmor-%1.rgba").arg(size));
    const qint64 bytes = qint64(size) * size * 4;
    if (pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != bytes)
        return QImage();
    return QImage(pixels.data(), size, size, size * 4, QImage::Format_RGBA8888);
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
