#pragma once

#include <QWidget>
#include <functional>

// A page of the page control that may make its contents late: a page
// behind the one in front is not on the first picture. What it holds is
// made once, at the latest when the page is asked to show, before any of
// it is shown, laid out or given the focus.
class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);

    // `make` fills the page; it runs once, at the page's next show or at
    // make(), whichever comes first.
    void makeWhenShown(std::function<void()> make);
    // Fills the page now if that is still to do.
    void make();

    void setVisible(bool visible) override;

private:
    std::function<void()> m_make;
};
