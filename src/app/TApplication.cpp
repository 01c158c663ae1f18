#include "TApplication.h"

#include "ErrorReport.h"
#include "ProgramStyle.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cmath>
#include <exception>
#include <memory>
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

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(programNameOnly(argc), argv)
{
    setStyle(new ProgramStyle(style()->name()));
    keepLightPalette();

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

bool TApplication::isDark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

bool TApplication::event(QEvent *event)
{
    // The desktop may turn dark while the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        keepLightPalette();
    return QApplication::event(event);
}

void TApplication::keepLightPalette()
{
    if (!isDark(palette()))
        return;
    // Fusion's palette: Qt's own light one, which every style here can draw.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(fusion->standardPalette());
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
