#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A bitmap button's picture: a 32 x 16, 4-bit, 16-colour uncompressed
// Windows BMP (374 bytes) holding two 16 x 16 images side by side, the
// first for the enabled button, the second for the disabled one. Pixels of
// the bottom-left pixel's colour are transparent in both.
class Glyph
{
public:
    static constexpr int FileSize = 374;
    static constexpr int Width = 32;
    static constexpr int Height = 16;
    static constexpr int ImageSize = 16;

    // Parses the file's bytes; refuses anything but the format above, with
    // the reason in `error` when given.
    static std::optional<Glyph> fromBmp(const QByteArray &bytes, QString *error = nullptr);
    // Reads a file or a Qt resource (":/glyphs/...") and parses it.
    static std::optional<Glyph> load(const QString &path, QString *error = nullptr);

    const QImage &enabledImage() const { return m_enabled; }
    const QImage &disabledImage() const { return m_disabled; }
    QRgb transparentColor() const { return m_transparent; }

private:
    Glyph(QImage enabled, QImage disabled, QRgb transparent)
        : m_enabled(std::move(enabled)), m_disabled(std::move(disabled)), m_transparent(transparent)
    {}

    QImage m_enabled; // ARGB32, transparent pixels have alpha 0
    QImage m_disabled;
    QRgb m_transparent;
};
