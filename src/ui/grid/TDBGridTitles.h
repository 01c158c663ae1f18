#pragma once

#include "TDBGridHeader.h"

// The grid's title row. Titles light up under the pointer and look pressed
// while held, but a click does nothing; they can be dragged into another
// order and to other widths.
class TDBGridTitles : public TDBGridHeader
{
    Q_OBJECT
public:
    explicit TDBGridTitles(QWidget *parent = nullptr);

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

    int m_hovered = -1;
    int m_pressed = -1;
    int m_titleHeight = 19;
};
