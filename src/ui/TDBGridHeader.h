#pragma once

#include <QHeaderView>

// The grid's title row (horizontal) or its indicator column (vertical).
// Titles light up under the pointer and look pressed while held, but a
// click does nothing; the indicator column shows only the current-row mark.
class TDBGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int IndicatorWidth = 11;

    TDBGridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Row marked in the indicator column, -1 for none.
    void setMarkedRow(int row);
    int markedRow() const { return m_markedRow; }

    // Logical section under the pointer, and the one held down; -1 if none.
    int hoveredSection() const { return m_hovered; }
    int pressedSection() const { return m_pressed; }

    void setTitleHeight(int height);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool onSectionBorder(int position) const;
    void setHovered(int section);
    void paintTitle(QPainter *painter, const QRect &rect, int logicalIndex) const;
    void paintIndicator(QPainter *painter, const QRect &rect, int logicalIndex) const;

    int m_markedRow = -1;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_titleHeight = 19;
};
