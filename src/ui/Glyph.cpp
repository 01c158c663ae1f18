#include "Glyph.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr int PaletteEntries = 16;
constexpr int PixelOffset = FileHeaderSize + InfoHeaderSize + PaletteEntries * 4; // 118
constexpr int RowStride = Glyph::Width / 2; // 4 bits a pixel, already 4-byte aligned
constexpr int PixelBytes = RowStride * Glyph::Height;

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
        return refuse(error, QStringLiteral("glyph file is %1 bytes, not %2")
                                 .arg(bytes.size()).arg(FileSize));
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
        return refuse(error, QStringLiteral("image is %1 x %2, not 32 x 16").arg(width).arg(height));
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

    QRgb palette[PaletteEntries];
    for (int i = 0; i < PaletteEntries; ++i) {
        const auto *entry = reinterpret_cast<const uchar *>(bytes.constData())
                            + FileHeaderSize + InfoHeaderSize + i * 4;
        palette[i] = qRgb(entry[2], entry[1], entry[0]); // stored blue, green, red
    }

    // Row y of the picture, top row 0: bottom-up files store it last.
    const bool bottomUp = height > 0;
    auto indexAt = [&](int x, int y) {
        const int storedRow = bottomUp ? Height - 1 - y : y;
        const auto byte = static_cast<uchar>(bytes.at(PixelOffset + storedRow * RowStride + x / 2));
        return (x % 2 == 0) ? byte >> 4 : byte & 0x0f;
    };

    const QRgb transparent = palette[indexAt(0, Height - 1)];
    QImage enabled(ImageSize, ImageSize, QImage::Format_ARGB32);
    QImage disabled(ImageSize, ImageSize, QImage::Format_ARGB32);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const QRgb c = palette[indexAt(x, y)];
            const QRgb out = (c == transparent) ? qRgba(0, 0, 0, 0) : c;
            if (x < ImageSize)
                enabled.setPixel(x, y, out);
            else
                disabled.setPixel(x - ImageSize, y, out);
        }
    }
    return Glyph(std::move(enabled), std::move(disabled), transparent);
}

std::optional<Glyph> Glyph::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, file.errorString());
    // One byte more than a glyph can have is enough to refuse a larger file.
    return fromBmp(file.read(FileSize + 1), error);
}
