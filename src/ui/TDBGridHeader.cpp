/*
 * Paints a grid's title row or indicator column and keeps three section numbers, marked, hovered
 * and pressed, that decide how a section looks. The mouse handlers and setMarkedRow change a
 * number and request a repaint of the sections affected; paintSection then chooses title or
 * indicator drawing by orientation. Mouse events still go on to QHeaderView, which does the moving
 * and resizing of titles.
 */
#include "TDBGridHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

TDBGridHeader::TDBGridHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // Clicks on titles or indicators must not reach the table's
    // select-row/select-column handling: they would move the current row.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setTextElideMode(Qt::ElideNone);
    // The style's own minimum could otherwise keep a section from being as narrow or as low as it
    // is set.
    setMinimumSectionSize(0);
    if (orientation == Qt::Horizontal) {
        setSectionsMovable(true);
        setSectionResizeMode(QHeaderView::Interactive);
        setStretchLastSection(false);
        // Hovering needs move events while no button is held, and Qt sends those only to widgets
        // that track the mouse.
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
    } else {
        setSectionsMovable(false);
        setSectionResizeMode(QHeaderView::Fixed);
    }
}

void TDBGridHeader::setMarkedRow(int row)
{
    if (row == m_markedRow)
        return;
    const int old = m_markedRow;
    m_markedRow = row;
    // Two sections at most are repainted: the old row loses its triangle and the new one gains it.
    // -1 stands for no row and is skipped.
    if (old >= 0)
        updateSection(old);
    if (row >= 0)
        updateSection(row);
}

void TDBGridHeader::setTitleHeight(int height)
{
    m_titleHeight = height;
    updateGeometry();
}

QSize TDBGridHeader::sizeHint() const
{
    // Computed without walking the sections: the indicator column has one
    // per row, and the view asks often.
    if (orientation() == Qt::Vertical)
        return QSize(IndicatorWidth, length());
    return QSize(length(), m_titleHeight);
}

// The grip at either end of a title, where a press starts a resize. With a grip of 4 and a title
// from 100 to 180, positions 100 to 103 and 176 to 179 count; the second test uses <= because
// `end` is one past the last pixel.
bool TDBGridHeader::onSectionBorder(int position) const
{
    const int logical = logicalIndexAt(position);
    if (logical < 0)
        return false;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int start = sectionViewportPosition(logical);
    const int end = start + sectionSize(logical);
    return position - start < grip || end - position <= grip;
}

void TDBGridHeader::setHovered(int section)
{
    if (section == m_hovered)
        return;
    const int old = m_hovered;
    m_hovered = section;
    if (old >= 0)
        updateSection(old);
    if (section >= 0)
        updateSection(section);
}

bool TDBGridHeader::viewportEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so without this the last title would stay
    // lit.
    if (orientation() == Qt::Horizontal && event->type() == QEvent::Leave)
        setHovered(-1);
    return QHeaderView::viewportEvent(event);
}

void TDBGridHeader::mousePressEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal && event->button() == Qt::LeftButton) {
        const int x = event->position().toPoint().x();
        // A press on a border begins a resize, so the title must not look pressed. Beyond the last
        // title the lookup gives -1, which leaves nothing pressed.
        if (!onSectionBorder(x)) {
            m_pressed = logicalIndexAt(x);
            if (m_pressed >= 0)
                updateSection(m_pressed);
        }
    }
    QHeaderView::mousePressEvent(event);
}

void TDBGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The section comes from the press, not from the pointer, which may be over another title by
    // now.
    const int old = m_pressed;
    m_pressed = -1;
    if (old >= 0)
        updateSection(old);
    QHeaderView::mouseReleaseEvent(event);
}

void TDBGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Horizontal)
        setHovered(logicalIndexAt(event->position().toPoint().x()));
    QHeaderView::mouseMoveEvent(event);
}

void TDBGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The font, pen, brush and clip set for one section must not carry over to the next.
    painter->save();
    if (orientation() == Qt::Horizontal)
        paintTitle(painter, rect, logicalIndex);
    else
        paintIndicator(painter, rect, logicalIndex);
    painter->restore();
}

void TDBGridHeader::paintTitle(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QPalette &pal = palette();
    const bool pressed = logicalIndex == m_pressed;
    const bool hot = logicalIndex == m_hovered && !pressed;
    QColor face = pal.color(QPalette::Button);
    if (hot)
        face = pal.color(QPalette::Highlight).lighter(185);
    // With no brush only the one-pixel frame is drawn, sunken when pressed; the face is filled
    // inside it next.
    qDrawShadePanel(painter, rect, pal, pressed, 1, nullptr);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), face);

    if (model()) {
        const QVariant font = model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
        if (font.canConvert<QFont>())
            painter->setFont(font.value<QFont>());
        const QString text =
            model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        // Titles are cut at the column edge, like the cells.
        const QRect textRect = rect.adjusted(2 + (pressed ? 1 : 0), (pressed ? 1 : 0), -1, 0);
        // The clip does not shift with the text of a pressed title, so the frame stays uncovered.
        painter->setClipRect(rect.adjusted(1, 1, -1, -1));
        painter->setPen(pal.color(QPalette::WindowText));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

void TDBGridHeader::paintIndicator(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QPalette &pal = palette();
    qDrawShadePanel(painter, rect, pal, false, 1, &pal.brush(QPalette::Button));
    if (logicalIndex != m_markedRow)
        return;
    // The current-row mark: a small black triangle pointing right.
    const QPoint c = rect.center();
    // For a centre of (5, 9) the corners are (3, 5), (7, 9) and (3, 13).
    const QPolygon arrow({QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()),
                          QPoint(c.x() - 2, c.y() + 4)});
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pal.color(QPalette::WindowText));
    painter->setBrush(pal.color(QPalette::WindowText));
    painter->drawPolygon(arrow);
}
