#pragma once

#include <QFrame>

// A panel with an outer and an inner bevel and a border between them; its
// contents start inside the inner bevel.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    enum Bevel { None, Lowered, Raised };

    explicit TPanel(QWidget *parent = nullptr);

    void setBevels(Bevel outer, Bevel inner, int borderWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_outer = Raised;
    Bevel m_inner = None;
    int m_border = 0;
};
