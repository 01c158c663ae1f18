#include "TBitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TBitBtn::TBitBtn(const QString &caption, QWidget *parent) : QPushButton(parent)
{
    // Enter must not press a bitmap button that merely has the focus in a
    // dialog; only a click or the space bar does.
    setAutoDefault(false);
    setCaption(caption);
}

bool TBitBtn::loadGlyph(const QString &path, QString *error)
{
    m_glyph = Glyph::load(path, error);
    updateGeometry();
    update();
    return m_glyph.has_value();
}

void TBitBtn::setGlyph(const Glyph &glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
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
    const int glyphWidth = m_glyph ? Glyph::ImageSize + (m_caption.isEmpty() ? 0 : Spacing) : 0;
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QSize contents(textWidth + glyphWidth,
                         qMax(fontMetrics().height(), m_glyph ? Glyph::ImageSize : 0));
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
    const int glyphWidth = m_glyph ? Glyph::ImageSize : 0;
    const int gap = (m_glyph && !m_caption.isEmpty()) ? Spacing : 0;
    const int total = glyphWidth + gap + textWidth;

    // A pressed button shows its face one pixel down and right.
    const int shift = isDown() ? 1 : 0;
    int x = area.left() + (area.width() - total) / 2 + shift;
    const int centreY = area.top() + area.height() / 2 + shift;

    p.save();
    p.setClipRect(area);
    if (m_glyph) {
        const QImage &image = isEnabled() ? m_glyph->enabledImage() : m_glyph->disabledImage();
        p.drawImage(QPoint(x, centreY - Glyph::ImageSize / 2), image);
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
