#pragma once

// A connected copy of the bundled collection with the one query and its
// data source, as the main window holds them.
#include <QDir>
#include <QTest>
#include <memory>

#include "ConnectedCollection.h"
#include "SearchStatement.h"
#include "TDataSource.h"
#include "TFDQuery.h"

class ViewerFixture
{
public:
    ViewerFixture() { source.setDataSet(query.get()); }

    ~ViewerFixture()
    {
        query->close();
        connection.disconnect();
    }

    // What a search or a reset does.
    void reopen(const QString &sql) { statements::swap(*query, sql); }

    // Row index (0-based, in stored order) of the first row a condition picks.
    int rowWhere(const QString &condition)
    {
        TFDQuery probe(connection);
        probe.setSQL(QStringLiteral("Select AZ from tbl_Data where ") + condition
                     + QStringLiteral(" limit 1"));
        probe.open();
        const qint64 az = probe.fieldByName(QStringLiteral("AZ")).toLongLong();
        probe.close();
        TFDQuery count(connection);
        count.setSQL(QStringLiteral("Select count(*) as N from tbl_Data where AZ < %1").arg(az));
        count.open();
        const int row = count.fieldByName(QStringLiteral("N")).toInt();
        count.close();
        return row;
    }

    ConnectedCollection db;
    TFDConnection &connection = db.connection;
    std::unique_ptr<TFDQuery> query = std::make_unique<TFDQuery>(connection);
    TDataSource source;
};
