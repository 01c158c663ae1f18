#pragma once

#include <QHeaderView>

// What the grid's two headers, the title row and the indicator column, have
// in common: their clicks are the grid's and never select a row or a column,
// and nothing in them is cut short with an ellipsis.
class TDBGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    TDBGridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
    {
        // Clicks on titles or indicators must not reach the table's
        // select-row/select-column handling: they would move the current row.
        setSectionsClickable(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setTextElideMode(Qt::ElideNone);
        setMinimumSectionSize(0);
    }

protected:
    // Moves a look that one section at most has (the mark, the pointer's
    // light, the pressed face) from the section in `holder` to `section`
    // (-1: to none), repainting both.
    void moveLook(int &holder, int section)
    {
        if (section == holder)
            return;
        const int old = holder;
        holder = section;
        if (old >= 0)
            updateSection(old);
        if (section >= 0)
            updateSection(section);
    }
};
