#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <vector>

class TDataSource;
class TFDQuery;

// The rows of a data source's result set as a read-only table of fixed
// columns. Rows are exposed as the query fetches them; the view asks for
// more through canFetchMore/fetchMore, which fetch the query's next block.
// Closing or reopening the result set resets the model. The columns never
// change, so a reset keeps the title row's widths and order as the user left
// them.
class TDBGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field; // column of the result set, by name
        QString title;
    };

    TDBGridModel(std::vector<Column> columns, QObject *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_source; }
    TFDQuery *query() const;

    void setCellFont(const QFont &font) { m_cellFont = font; }
    void setTitleFont(const QFont &font) { m_titleFont = font; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Exposes every row the query has fetched so far.
    void syncRows();

signals:
    // The data source's notices, passed on once the model has taken them
    // in: a view that follows the current row listens here, not to the
    // source, and finds the rows there whatever the order of subscription.
    void reopened();        // reset to the opened or closed result set
    void currentRowMoved(); // the rows fetched for the move are in

private:
    void resetFromQuery();
    void resolveFields();

    std::vector<Column> m_columns;
    std::vector<int> m_fieldIndex; // per column, -1 when the set lacks it
    TDataSource *m_source = nullptr;
    int m_rows = 0;
    // True while rows are being brought in, mostly inside a notification of
    // the query: the view may ask for more rows meanwhile, which must not
    // make the query fetch again from inside its own notice.
    bool m_inNotification = false;
    QFont m_cellFont;
    QFont m_titleFont;
};
