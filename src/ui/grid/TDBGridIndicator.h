#pragma once

#include "TDBGridHeader.h"

// The grid's indicator column: a raised box for each row, and in the
// current row's box a mark.
class TDBGridIndicator : public TDBGridHeader
{
    Q_OBJECT
public:
    static constexpr int Width = 11;

    explicit TDBGridIndicator(QWidget *parent = nullptr);

    // Row marked as the current one, -1 for none.
    void setMarkedRow(int row);
    int markedRow() const { return m_markedRow; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_markedRow = -1;
};
