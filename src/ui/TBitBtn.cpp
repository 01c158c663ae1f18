#include "TBitBtn.h"

#include "DevicePixels.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <utility>

namespace {

// Draws a 16 x 16 glyph with its top left at `at`, each source pixel a solid
// block of device pixels: at a whole scale factor an exact k x k block, in
// between (125 %, 150 %) blocks of one or two pixels, which keeps the glyph
// at its proportional size and its edges hard, with no colour the bitmap
// does not have. A smooth scale would blur a 16-pixel drawing into mud.
void drawCrisp(QPainter &p, QPointF at, const QImage &image)
{
    const qreal scale = devicepixels::scale(&p);
    if (scale == 1.0) {
        p.drawImage(at.toPoint(), image);
        return;
    }
    // On a device pixel: a glyph drawn between two would be resampled.
    devicepixels::drawBlocks(
        &p, image, QRect(devicepixels::nearest(&p, at), devicepixels::size(image.size(), scale)));
}

} // namespace

TBitBtn::TBitBtn(const QString &caption, QWidget *parent) : QPushButton(parent)
{
    // By itself a bitmap button answers a click and the space bar, not Enter:
    // in a dialog (the viewer) Qt would make it auto-default, and Enter would
    // press it whenever it has the focus. A page that wants Enter on its
    // focused buttons adds that itself (the search page does).
    setAutoDefault(false);
    setCaption(caption);
}

bool TBitBtn::loadGlyph(const QString &path, QString *error)
{
    m_glyphSource.clear();
    m_glyph = Glyph::load(path, error);
    updateGeometry();
    update();
    return m_glyph.has_value();
}

void TBitBtn::setGlyphSource(const QString &path)
{
    m_glyph.reset();
    m_glyphSource = path;
    updateGeometry();
    update();
}

const std::optional<Glyph> &TBitBtn::glyph() const
{
    if (!m_glyphSource.isEmpty())
        m_glyph = Glyph::load(std::exchange(m_glyphSource, QString()));
    return m_glyph;
}

void TBitBtn::setCaption(const QString &caption)
{
    // The caption is kept apart from QAbstractButton::text so that an "&"
    // neither registers a shortcut nor disappears.
    m_caption = caption;
    setAccessibleName(caption);
    updateGeometry();
    update();
}

QSize TBitBtn::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(m_caption);
    const bool hasGlyph = glyph().has_value();
    const int glyphWidth = hasGlyph ? Glyph::ImageSize + (m_caption.isEmpty() ? 0 : Spacing) : 0;
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QSize contents(textWidth + glyphWidth,
                         qMax(fontMetrics().height(), hasGlyph ? Glyph::ImageSize : 0));
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, this);
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QFontMetrics fm = fontMetrics();
    const int textWidth = fm.horizontalAdvance(m_caption);
    const std::optional<Glyph> &shown = glyph();
    const int glyphWidth = shown ? Glyph::ImageSize : 0;
    const int gap = (shown && !m_caption.isEmpty()) ? Spacing : 0;
    const int total = glyphWidth + gap + textWidth;

    // A pressed button shows its face one pixel down and right.
    const int shift = isDown() ? 1 : 0;
    int x = area.left() + (area.width() - total) / 2 + shift;
    const int centreY = area.top() + area.height() / 2 + shift;

    p.save();
    p.setClipRect(area);
    if (shown) {
        const QImage &image = isEnabled() ? shown->enabledImage() : shown->disabledImage();
        drawCrisp(p, QPoint(x, centreY - Glyph::ImageSize / 2), image); // whole pixels
        x += glyphWidth + gap;
    }
    const QRect textRect(x, area.top() + shift, textWidth + 1, area.height());
    style()->drawItemText(&p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          palette(), isEnabled(), m_caption, QPalette::ButtonText);
    p.restore();

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(1, 1, -1, -1);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
