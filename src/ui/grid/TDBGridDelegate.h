#pragma once

#include <QStyledItemDelegate>

// Draws a grid cell: blue text on the window colour, cut at the column edge;
// the focused cell in the highlight colours while the grid has the focus.
// Each cell draws the grid's lines at its right and bottom edge, on whole
// device pixels, so that every line is equally thick at any scale.
class TDBGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }
};
