/*
 * Presents the grid to assistive technology as one table whose children are small GridPart
 * objects, made on request and remembered by child index. A request by cell, screen point or focus
 * ends in child(), which checks the index against the row count, then reuses a part that is still
 * valid or makes and registers a new one. Asking for a cell may make the model fetch blocks up to
 * its row; titles, indicators and the corner need no rows fetched. The index arithmetic in
 * child(), indexOfChild() and cellAt() must stay in step. A model reset drops the parts, since
 * their cells belong to the old result set.
 */
#include "TDBGridAccessible.h"

#include "DataError.h"
#include "TDBGrid.h"
#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "TFDQuery.h"

#include <QAbstractButton>
#include <QPersistentModelIndex>
#include <QPointer>

#include <algorithm>

namespace {

// Accessibility rectangles are in screen coordinates, so a widget's local rectangle is shifted by
// where the widget's top left corner lies on the screen.
QRect global(const QWidget *widget, QRect local)
{
    return local.translated(widget->mapToGlobal(QPoint(0, 0)));
}

// One of the grid's children: the corner, a title, a row's indicator or a
// cell. A cell holds its model index, which a reopened result set
// invalidates; the others hold their position.
class GridPart : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    enum Kind { Corner, Title, Indicator, Cell };

    GridPart(TDBGrid *grid, Kind kind, int row, int column)
        : m_grid(grid), m_kind(kind), m_row(row), m_column(column)
    {
        // The row has to be in the model already, which is why child() calls holdsRow() first; a
        // row beyond the model's rows would give an invalid index and a part that is never valid.
        if (kind == Cell)
            m_index = grid->gridModel()->index(row, column);
    }

    bool isValid() const override
    {
        if (!m_grid)
            return false;
        switch (m_kind) {
        case Cell:
            return m_index.isValid();
        case Indicator:
            // Measured against the table's full count, not the rows fetched: with 50 of 406 rows
            // fetched, the indicator of row 300 is valid although rect() has no place to give for
            // it.
            return m_row < table()->tableInterface()->rowCount();
        default:
            return true;
        }
    }
    // No QObject stands behind a part, so the id given at registration in child() is the handle to
    // it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override { return table(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        const TDBGridModel *model = m_grid->gridModel();
        switch (m_kind) {
        case Cell:
            return model->data(m_index, Qt::DisplayRole).toString();
        case Title:
            return model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        default:
            return {}; // the indicator column and the corner carry no text
        }
    }
    void setText(QAccessible::Text, const QString &) override {} // read-only

    QRect rect() const override
    {
        if (!isValid())
            return {};
        switch (m_kind) {
        case Cell: {
            const QRect r = m_grid->visualRect(m_index);
            return r.isNull() ? r : global(m_grid->viewport(), r);
        }
        case Title: {
            const TDBGridTitles *titles = m_grid->titles();
            // m_column is a logical index, as the header's functions expect, so a title the user
            // has moved still reports the place where it is shown.
            return global(titles, QRect(titles->sectionViewportPosition(m_column), 0,
                                        titles->sectionSize(m_column), titles->height()));
        }
        case Indicator: {
            const TDBGridIndicator *indicator = m_grid->indicator();
            if (m_row >= m_grid->gridModel()->rowCount())
                return {}; // not fetched, so not laid out
            return global(indicator, QRect(0, indicator->sectionViewportPosition(m_row),
                                           indicator->width(), indicator->sectionSize(m_row)));
        }
        case Corner: {
            // The view has no accessor for its corner button, so it is looked up among the grid's
            // direct children; if there is none, the empty rectangle makes state() report the
            // corner as invisible.
            const QAbstractButton *corner = m_grid->findChild<QAbstractButton *>(
                QString(), Qt::FindDirectChildrenOnly);
            return corner ? global(corner, corner->rect()) : QRect();
        }
        }
        return {};
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case Cell:
            return QAccessible::Cell;
        case Title:
            return QAccessible::ColumnHeader;
        case Indicator:
            return QAccessible::RowHeader;
        case Corner:
            break;
        }
        return QAccessible::Pane;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const QRect r = rect();
        // A cell scrolled far out still has a rectangle, but one that no longer meets the grid's;
        // a part that is not laid out has a null one. Both count as invisible.
        if (r.isNull() || !global(m_grid, m_grid->rect()).intersects(r))
            s.invisible = true;
        if (m_kind == Cell) {
            s.focusable = true;
            s.focused = m_grid->hasFocus() && m_grid->currentIndex() == m_index;
        }
        s.readOnly = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the named base matters: the caller turns the void pointer straight back into
        // that interface, which lies at a different offset in the object than
        // QAccessibleInterface.
        if (type == QAccessible::TableCellInterface && m_kind == Cell)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // As a cell of the table.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *title = table()->child(1 + m_column);
        return title ? QList<QAccessibleInterface *>{title} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        // Recomputes the table's private stride(): the columns plus the indicator. With two
        // columns, row 4 has its indicator at (4 + 1) * 3 = 15.
        const int stride = m_grid->gridModel()->columnCount() + 1;
        QAccessibleInterface *mark = table()->child((m_row + 1) * stride);
        return mark ? QList<QAccessibleInterface *>{mark} : QList<QAccessibleInterface *>{};
    }
    int columnIndex() const override { return isValid() ? m_index.column() : -1; }
    int rowIndex() const override { return isValid() ? m_index.row() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }

    Kind kind() const { return m_kind; }
    int row() const { return m_kind == Cell ? m_index.row() : m_row; }
    int column() const { return m_kind == Cell ? m_index.column() : m_column; }

private:
    // Turns null when the grid is destroyed, which lets isValid() tell that a part has outlived
    // its grid.
    QPointer<TDBGrid> m_grid;
    Kind m_kind;
    int m_row;
    int m_column;
    QPersistentModelIndex m_index;
};

} // namespace

TDBGridAccessible::TDBGridAccessible(TDBGrid *grid) : QAccessibleObject(grid)
{}

TDBGridAccessible::~TDBGridAccessible()
{
    // The hash holds ids, not the parts themselves, so without this the parts would stay
    // registered after the table is gone.
    forgetChildren();
}

TDBGrid *TDBGridAccessible::grid() const
{
    return static_cast<TDBGrid *>(object());
}

bool TDBGridAccessible::isValid() const
{
    return QAccessibleObject::isValid() && grid()->gridModel();
}

QAccessibleInterface *TDBGridAccessible::parent() const
{
    QWidget *up = grid()->parentWidget();
    return up ? QAccessible::queryAccessibleInterface(up) : nullptr;
}

// Takes the larger of the model's rows and the query's own count: 50 rows fetched of 406 give 406,
// and a count lower than the rows already held cannot hide them. For a closed query the model's
// number stands alone.
int TDBGridAccessible::rowCount() const
{
    TDBGridModel *model = grid()->gridModel();
    int rows = model->rowCount();
    TFDQuery *q = model->query();
    if (q && q->active()) {
        try {
            rows = std::max(rows, q->recordCount());
        } catch (const DataError &) {
            // The rows fetched are all that can be told.
        }
    }
    return rows;
}

int TDBGridAccessible::columnCount() const
{
    return grid()->gridModel()->columnCount();
}

int TDBGridAccessible::childCount() const
{
    // The title row counts as one more row: 406 rows of two columns give 407 * 3 = 1221 children.
    return (rowCount() + 1) * stride();
}

bool TDBGridAccessible::holdsRow(int row) const
{
    TDBGridModel *model = grid()->gridModel();
    try {
        // Each pass brings in a block, until the row is there or nothing more can be fetched. The
        // model also refuses while it is taking rows in, so a request made at that moment can get
        // false for a row that arrives later.
        while (row >= model->rowCount() && model->canFetchMore({}))
            model->fetchMore({});
    } catch (const DataError &) {
        // What was fetched before the failure is still there.
    }
    return row >= 0 && row < model->rowCount();
}

QAccessibleInterface *TDBGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_children.constFind(index); known != m_children.constEnd()) {
        // A remembered id may stand for a part that has gone invalid, such as a cell from before a
        // reset. It is deleted and unlisted here, and a new part is made below under the same
        // index.
        if (QAccessibleInterface *part = QAccessible::accessibleInterface(known.value());
            part && part->isValid())
            return part;
        QAccessible::deleteAccessibleInterface(known.value());
        m_children.remove(index);
    }

    // With two columns the stride is 3: index 11 gives row 11 / 3 - 1 = 2 and column 11 % 3 - 1 =
    // 1, index 3 gives row 0 and column -1, and index 0 gives -1 for both, the corner.
    const int row = index / stride() - 1;    // -1: the title row
    const int column = index % stride() - 1; // -1: the indicator column
    GridPart::Kind kind = GridPart::Cell;
    if (row < 0)
        kind = column < 0 ? GridPart::Corner : GridPart::Title;
    else if (column < 0)
        kind = GridPart::Indicator;
    else if (!holdsRow(row))
        return nullptr;

    auto *part = new GridPart(grid(), kind, row, column);
    m_children.insert(index, QAccessible::registerAccessibleInterface(part));
    return part;
}

int TDBGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *part = dynamic_cast<const GridPart *>(child);
    // Parts of another grid have the same type, so the parent is compared as well before the
    // position is used.
    if (!part || !part->isValid() || part->parent() != this)
        return -1;
    switch (part->kind()) {
    case GridPart::Corner:
        return 0;
    case GridPart::Title:
        return 1 + part->column();
    case GridPart::Indicator:
        return (part->row() + 1) * stride();
    case GridPart::Cell:
        break;
    }
    // Reverses the split in child(): row 2, column 1 of two columns gives 3 * 3 + 1 + 1 = 11.
    return (part->row() + 1) * stride() + part->column() + 1;
}

QAccessibleInterface *TDBGridAccessible::cellAt(int row, int column) const
{
    // A wrong column must be stopped here, as it would still give the index of some other child:
    // with two columns, column 2 of row 0 comes to 6, the indicator of row 1. The row's upper
    // bound is left to child().
    if (row < 0 || column < 0 || column >= columnCount())
        return nullptr;
    return child((row + 1) * stride() + column + 1);
}

QAccessibleInterface *TDBGridAccessible::childAt(int x, int y) const
{
    TDBGrid *g = grid();
    const QPoint at(x, y);
    const QModelIndex index = g->indexAt(g->viewport()->mapFromGlobal(at));
    if (index.isValid())
        return cellAt(index.row(), index.column());
    for (int i = 0; i < stride(); ++i) { // titles and corner
        QAccessibleInterface *top = child(i);
        if (top && top->rect().contains(at))
            return top;
    }
    // logicalIndexAt() goes by height alone and gives -1 below the last row; the rectangle test
    // that follows rejects points beside the indicator column.
    const int row = g->indicator()->logicalIndexAt(g->indicator()->mapFromGlobal(at).y());
    if (row >= 0 && g->indicator()->rect().contains(g->indicator()->mapFromGlobal(at)))
        return child((row + 1) * stride());
    return nullptr;
}

QAccessibleInterface *TDBGridAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    // Going through cellAt() yields the same part, and so the same id, as a request for that cell
    // by position.
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
}

QString TDBGridAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return grid()->accessibleName();
    case QAccessible::Description:
        return grid()->accessibleDescription();
    default:
        return {};
    }
}

QAccessible::State TDBGridAccessible::state() const
{
    QAccessible::State s;
    const TDBGrid *g = grid();
    s.invisible = !g->isVisible();
    s.focusable = g->focusPolicy() != Qt::NoFocus;
    s.focused = g->hasFocus();
    s.disabled = !g->isEnabled();
    s.readOnly = true;
    return s;
}

QRect TDBGridAccessible::rect() const
{
    const TDBGrid *g = grid();
    return g->isVisible() ? global(g, g->rect()) : QRect();
}

QString TDBGridAccessible::rowDescription(int) const
{
    return {}; // the indicator column has no titles
}

QString TDBGridAccessible::columnDescription(int column) const
{
    // An out-of-range column needs no check here, since headerData() answers it with an empty
    // value.
    return grid()->gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void *TDBGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

void TDBGridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // Rows only ever come at the end, which moves nobody; anything else is
    // a new result set, and every child told before is gone.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::RowsInserted
        && event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetChildren();
}

void TDBGridAccessible::forgetChildren()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    m_children.clear();
}
