#include "TTabSheet.h"

#include <utility>

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent)
{}

void TTabSheet::makeWhenShown(std::function<void()> make)
{
    m_make = std::move(make);
}

void TTabSheet::make()
{
    if (m_make)
        std::exchange(m_make, nullptr)();
}

// The page control shows a page before it moves the focus into it, and a
// page shown while its window is hidden is shown with the window: either
// way through here, so the contents exist first and are shown with the page.
void TTabSheet::setVisible(bool visible)
{
    if (visible)
        make();
    QWidget::setVisible(visible);
}
