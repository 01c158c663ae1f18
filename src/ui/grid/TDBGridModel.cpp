/*
 * Serves the rows a query has fetched to item views, keeping its own count of them in m_rows,
 * which changes only between the begin and end calls that Qt requires. A notice from the data
 * source leads either to a full reset or to syncRows, which appends the new rows, and only then is
 * the model's own signal emitted. Requests from a view go the other way, to the query, and end in
 * the same syncRows. Cell values are not kept here but read from the query on each call.
 */
#include "TDBGridModel.h"

#include "ProgramPalette.h"
#include "TDataSource.h"
#include "TFDQuery.h"

#include <QColor>
#include <QScopedValueRollback>

// m_fieldIndex is sized from the member m_columns, which is declared and so initialised before it;
// the parameter has been moved from by then.
TDBGridModel::TDBGridModel(std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_fieldIndex(m_columns.size(), -1)
{}

TFDQuery *TDBGridModel::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void TDBGridModel::setDataSource(TDataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &TDataSource::activeChanged, this, [this] {
            resetFromQuery();
            emit reopened();
        });
        connect(m_source, &TDataSource::rowsFetched, this, &TDBGridModel::syncRows);
        connect(m_source, &TDataSource::recordChanged, this, [this] {
            syncRows();
            emit currentRowMoved();
        });
    }
    // Runs for a null source too, which leaves no rows and every field index at -1.
    resetFromQuery();
}

void TDBGridModel::resolveFields()
{
    const TFDQuery *q = query();
    // Names are looked up once per reset, so that data() needs only an index for each cell.
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_fieldIndex[i] = (q && q->active()) ? q->fieldIndex(m_columns[i].field) : -1;
}

void TDBGridModel::resetFromQuery()
{
    const QScopedValueRollback<bool> busy(m_inNotification, true);
    beginResetModel();
    resolveFields();
    const TFDQuery *q = query();
    m_rows = (q && q->active()) ? q->fetchedCount() : 0;
    endResetModel();
}

void TDBGridModel::syncRows()
{
    const QScopedValueRollback<bool> busy(m_inNotification, true);
    const TFDQuery *q = query();
    const int fetched = (q && q->active()) ? q->fetchedCount() : 0;
    if (fetched > m_rows) {
        // Both ends are inclusive: with 50 rows known and 80 fetched, rows 50 to 79 are announced.
        beginInsertRows({}, m_rows, fetched - 1);
        m_rows = fetched;
        endInsertRows();
    } else if (fetched < m_rows) {
        // Rows never go away while the set is open; a shorter set is a
        // reopened one whose notice has not reached us yet.
        resetFromQuery();
    }
}

int TDBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TDBGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const TFDQuery *q = query();
        const int field = m_fieldIndex[static_cast<size_t>(index.column())];
        if (!q || field < 0)
            return QString();
        // A field without a value shows an empty cell.
        return q->value(index.row(), field).toString();
    }
    case Qt::FontRole:
        return m_cellFont;
    case Qt::ForegroundRole:
        // The design's blue, made for a light face; the scheme's text colour
        // (the delegate's default) under a high-contrast one.
        if (ProgramPalette::highContrast())
            return {};
        return QColor(Qt::blue);
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return {}; // the indicator column carries no numbers
    if (section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[static_cast<size_t>(section)].title;
    case Qt::FontRole:
        return m_titleFont;
    default:
        return {};
    }
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool TDBGridModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || m_inNotification)
        return false;
    const TFDQuery *q = query();
    // Rows the query already holds but the model does not yet show count as more, even when the
    // query has nothing left to fetch.
    return q && q->active() && (m_rows < q->fetchedCount() || q->canFetchMore());
}

void TDBGridModel::fetchMore(const QModelIndex &parent)
{
    // Passing this check also means that the query below is neither null nor closed.
    if (!canFetchMore(parent))
        return;
    TFDQuery *q = query();
    if (m_rows < q->fetchedCount()) {
        syncRows();
        return;
    }
    // The query tells its listeners (rowsFetched), which brings the rows in.
    q->fetchMore();
    // Does nothing if the notice has already raised m_rows to the fetched count.
    syncRows();
}
