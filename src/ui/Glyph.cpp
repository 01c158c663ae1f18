#include "Glyph.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr int PaletteEntries = 16;
constexpr int PixelOffset = FileHeaderSize + InfoHeaderSize + PaletteEntries * 4; // 118
constexpr int PixelBytes = Glyph::Width / 2 * Glyph::Height; // 4 bits a pixel, rows 4-byte aligned

quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

qint32 i32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

std::optional<Glyph> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<Glyph> Glyph::fromBmp(const QByteArray &bytes, QString *error)
{
    if (bytes.size() != FileSize)
        return refuse(
            error,
            QStringLiteral("glyph file is %1 bytes, not %2").arg(bytes.size()).arg(FileSize));
    if (bytes.at(0) != 'B' || bytes.at(1) != 'M')
        return refuse(error, QStringLiteral("not a BMP file"));
    if (u32(bytes, 2) != FileSize)
        return refuse(error, QStringLiteral("file size field does not match"));
    if (u32(bytes, 10) != PixelOffset)
        return refuse(error, QStringLiteral("pixel data offset is not %1").arg(PixelOffset));
    if (u32(bytes, 14) != InfoHeaderSize)
        return refuse(error, QStringLiteral("not a BITMAPINFOHEADER"));
    const qint32 width = i32(bytes, 18);
    const qint32 height = i32(bytes, 22);
    if (width != Width || (height != Height && height != -Height))
        return refuse(error,
                      QStringLiteral("image is %1 x %2, not 32 x 16").arg(width).arg(height));
    if (u16(bytes, 26) != 1)
        return refuse(error, QStringLiteral("plane count is not 1"));
    if (u16(bytes, 28) != 4)
        return refuse(error, QStringLiteral("not 4 bits per pixel"));
    if (u32(bytes, 30) != 0)
        return refuse(error, QStringLiteral("compressed BMP"));
    const quint32 imageSize = u32(bytes, 34);
    if (imageSize != 0 && imageSize != PixelBytes)
        return refuse(error, QStringLiteral("image size field does not match"));
    const quint32 colorsUsed = u32(bytes, 46);
    if (colorsUsed != 0 && colorsUsed != PaletteEntries)
        return refuse(error, QStringLiteral("palette is not 16 colours"));
    if (u32(bytes, 50) > PaletteEntries)
        return refuse(error, QStringLiteral("important colour count out of range"));

    // The header pins the format down; Qt's own reader decodes the palette
    // and the rows in either order. Its built-in BMP reader only: left to
    // detect the format, it would load every image-format plugin to ask.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.size() != QSize(Width, Height) || picture.format() != QImage::Format_Indexed8)
        return refuse(error, QStringLiteral("unreadable BMP pixels"));

    // Every palette entry of the bottom-left pixel's colour is drawn
    // transparent, in both images.
    const QRgb transparent = picture.pixel(0, Height - 1);
    QList<QRgb> colors = picture.colorTable();
    for (QRgb &c : colors) {
        if (c == transparent)
            c = qRgba(0, 0, 0, 0);
    }
    picture.setColorTable(colors);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    return Glyph(picture.copy(0, 0, ImageSize, ImageSize),
                 picture.copy(ImageSize, 0, ImageSize, ImageSize), transparent);
}

std::optional<Glyph> Glyph::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, file.errorString());
    // One byte more than a glyph can have is enough to refuse a larger file.
    return fromBmp(file.read(FileSize + 1), error);
}
