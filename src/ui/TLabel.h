#pragma once

#include <QLabel>

// A label that can act as a link: clicked() fires when the left button is
// pressed and released inside the label's box. The second press of a double
// click is no new click, so a double click asks once. Overlapping labels are
// resolved by stacking order, so the label on top takes the click.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    // A link: a tab stop with a focus mark, opened by Enter or Space as by a
    // click; a screen reader hears it as a link and can activate it.
    void setLink(bool link);
    bool isLink() const { return m_link; }

    // A one-line label whose text must fit its box: each time it is shown,
    // its font is narrowed if the face the system gave is too wide (see
    // fitTextToBox). Measured at show, not when made, so a page that is
    // not in front costs nothing at start-up.
    void setFitToBox(bool fit) { m_fitToBox = fit; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
    bool m_link = false;
    bool m_fitToBox = false;
};
