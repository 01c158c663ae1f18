#include "TDBGridIndicator.h"

#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

TDBGridIndicator::TDBGridIndicator(QWidget *parent) : TDBGridHeader(Qt::Vertical, parent)
{
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void TDBGridIndicator::setMarkedRow(int row)
{
    moveLook(m_markedRow, row);
}

QSize TDBGridIndicator::sizeHint() const
{
    // Computed without walking the sections: there is one per row, and the
    // view asks often.
    return QSize(Width, length());
}

void TDBGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    const QPalette &pal = palette();
    qDrawShadePanel(painter, rect, pal, false, 1, &pal.brush(QPalette::Button));
    if (logicalIndex == m_markedRow) {
        // The current-row mark: a small black triangle pointing right.
        const QPoint c = rect.center();
        const QPolygon arrow(
            {QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 2, c.y() + 4)});
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(pal.color(QPalette::WindowText));
        painter->setBrush(pal.color(QPalette::WindowText));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}
