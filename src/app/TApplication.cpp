#include "TApplication.h"

#include "Effects.h"
#include "FirstPicture.h"
#include "ProgramPalette.h"
#include "ProgramStyle.h"
#include "TahomaFont.h"

#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

#include <exception>

namespace {

// The argument count Qt is given: the program's name and nothing after it.
int &programNameOnly(int argc)
{
    static int count = 1;
    count = argc > 0 ? 1 : 0;
    return count;
}

} // namespace

TApplication::TApplication(int &argc, char **argv, Effects &effects)
    : QApplication(programNameOnly(argc), argv), m_effects(effects)
{
    setStyle(new ProgramStyle(style()->name()));
    m_palette = new ProgramPalette(this);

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

bool TApplication::event(QEvent *event)
{
    // The desktop may turn dark while the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange && m_palette)
        m_palette->applicationPaletteChanged();
    return QApplication::event(event);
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
