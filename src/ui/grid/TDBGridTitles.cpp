/*
 * Draws a grid's header row and tracks two logical sections, one hovered and one pressed, with -1
 * meaning none. The mouse handlers and the Leave event hand new values to moveLook, then pass the
 * event to the base class, which still needs it for dragging and resizing. paintSection reads both
 * fields to choose bevel, face colour and text offset.
 */
#include "TDBGridTitles.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

TDBGridTitles::TDBGridTitles(QWidget *parent) : TDBGridHeader(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    setMouseTracking(true);
    // Without tracking, moves arrive only while a button is held, so hovering would go unnoticed.
    viewport()->setMouseTracking(true);
}

void TDBGridTitles::setTitleHeight(int height)
{
    m_titleHeight = height;
    updateGeometry();
}

QSize TDBGridTitles::sizeHint() const
{
    return QSize(length(), m_titleHeight);
}

// With a grip of 4 and a section covering 100 to 149, end is 150, so 100 to 103 and 146 to 149
// count as border. The <= makes up for end lying one past the last pixel.
bool TDBGridTitles::onSectionBorder(int position) const
{
    const int logical = logicalIndexAt(position);
    if (logical < 0)
        return false;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int start = sectionViewportPosition(logical);
    const int end = start + sectionSize(logical);
    return position - start < grip || end - position <= grip;
}

bool TDBGridTitles::viewportEvent(QEvent *event)
{
    // No mouse move follows once the pointer is gone, so the hover is cleared here.
    if (event->type() == QEvent::Leave)
        moveLook(m_hovered, -1);
    return TDBGridHeader::viewportEvent(event);
}

void TDBGridTitles::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int x = event->position().toPoint().x();
        if (!onSectionBorder(x))
            moveLook(m_pressed, logicalIndexAt(x));
    }
    TDBGridHeader::mousePressEvent(event);
}

void TDBGridTitles::mouseReleaseEvent(QMouseEvent *event)
{
    moveLook(m_pressed, -1);
    TDBGridHeader::mouseReleaseEvent(event);
}

void TDBGridTitles::mouseMoveEvent(QMouseEvent *event)
{
    moveLook(m_hovered, logicalIndexAt(event->position().toPoint().x()));
    TDBGridHeader::mouseMoveEvent(event);
}

void TDBGridTitles::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    const QPalette &pal = palette();
    const bool pressed = logicalIndex == m_pressed;
    const bool hot = logicalIndex == m_hovered && !pressed;
    QColor face = pal.color(QPalette::Button);
    if (hot)
        face = pal.color(QPalette::Highlight).lighter(185);
    qDrawShadePanel(painter, rect, pal, pressed, 1, nullptr);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), face);

    if (model()) {
        const QVariant font = model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        // A model without a font for this section gives an invalid variant, and the painter's font
        // stays.
        if (font.canConvert<QFont>())
            painter->setFont(font.value<QFont>());
        const QString text =
            model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        // Titles are cut at the column edge, like the cells.
        const QRect textRect = rect.adjusted(2 + (pressed ? 1 : 0), (pressed ? 1 : 0), -1, 0);
        // Keeps long text off the one-pixel bevel.
        painter->setClipRect(rect.adjusted(1, 1, -1, -1));
        painter->setPen(pal.color(QPalette::WindowText));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}
