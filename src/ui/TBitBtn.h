#pragma once

#include <QPushButton>
#include <optional>

#include "Glyph.h"

// A push button with a two-image glyph (see Glyph) left of its caption,
// 4 px apart, the two centred together. The enabled or the disabled image is
// drawn according to the button's state. No tooltip and no access key: an
// "&" in the caption is shown as it is.
class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int Spacing = 4;

    explicit TBitBtn(const QString &caption, QWidget *parent = nullptr);

    // Loads the glyph from a file or resource (":/glyphs/foto.bmp"). On a
    // malformed file the button keeps no glyph and false is returned, with
    // the reason in `error` when given.
    bool loadGlyph(const QString &path, QString *error = nullptr);
    // The glyph of one of the program's own resources, decoded when it is
    // first needed (sized, painted or asked for): a button on a page that
    // is not in front costs nothing at start-up.
    void setGlyphSource(const QString &path);
    const std::optional<Glyph> &glyph() const;

    // Caption without Qt's mnemonic handling.
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable std::optional<Glyph> m_glyph;
    mutable QString m_glyphSource; // to be decoded, empty once done
    QString m_caption;
};
