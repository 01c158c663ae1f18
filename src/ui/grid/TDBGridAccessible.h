#pragma once

#include <QAccessibleObject>
#include <QHash>

class TDBGrid;

// What assistive technology sees of the grid: a table as long as the whole
// result set, not only the rows fetched so far, so that a screen reader
// tells "406 rows" and not the size of the first block. The count is the
// query's own (one COUNT the hit label asks for anyway); a cell of a row
// not fetched yet is fetched when it is asked for, as scrolling to it would.
//
// Children are laid out as the view numbers them in its focus events: the
// corner, the titles, then per row its indicator and its cells.
class TDBGridAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit TDBGridAccessible(TDBGrid *grid);
    ~TDBGridAccessible() override;

    bool isValid() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    QRect rect() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int rowCount() const override;
    int columnCount() const override;
    QString rowDescription(int row) const override;
    QString columnDescription(int column) const override;

    // The grid selects nothing: its current row is the focused cell's.
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    TDBGrid *grid() const;

private:
    int stride() const { return columnCount() + 1; } // a row's children
    // Makes the model hold row (fetching blocks up to it); false if the
    // result set has no such row.
    bool holdsRow(int row) const;
    void forgetChildren();

    mutable QHash<int, QAccessible::Id> m_children; // child index -> id
};
