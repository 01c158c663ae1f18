/*
 * Paints a panel's one-pixel bevels by hand and keeps the content margins equal to the space they
 * take.
 */
#include "TPanel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TPanel::setBevels(Bevel outer, Bevel inner, int borderWidth)
{
    m_outer = outer;
    m_inner = inner;
    m_border = borderWidth;
    // Raised outside, Lowered inside and a border of 2 give 1 + 2 + 1 = 4 pixels a side.
    const int margin = (outer != None ? 1 : 0) + borderWidth + (inner != None ? 1 : 0);
    setContentsMargins(margin, margin, margin, margin);
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    if (m_outer != None) {
        // The null brush leaves the middle alone; Qt has already filled the background.
        qDrawShadeRect(&p, r, palette(), m_outer == Lowered, 1, 0, nullptr);
        r.adjust(1, 1, -1, -1);
    }
    r.adjust(m_border, m_border, -m_border, -m_border);
    if (m_inner != None)
        qDrawShadeRect(&p, r, palette(), m_inner == Lowered, 1, 0, nullptr);
}
