#pragma once

// A copy of the bundled collection in a temporary working directory, with
// the connection, the one query and its data source, as the main window
// holds them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TDataSource.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

class ViewerFixture
{
public:
    ViewerFixture()
    {
        QVERIFY2(m_dir.isValid(), "temporary directory");
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString path = m_dir.filePath(QStringLiteral("Zelmor.db"));
        QVERIFY2(QFile::copy(QStringLiteral(ZELMOR_DB_FILE), path), ZELMOR_DB_FILE);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        connection.setDatabase(path);
        connection.connect();
        query = std::make_unique<TFDQuery>(connection);
        source.setDataSet(query.get());
    }

    ~ViewerFixture()
    {
        if (query)
            query->close();
        connection.disconnect();
        QDir::setCurrent(QDir::tempPath()); // out of the directory about to go
    }

    // Close, new statement, open: what a search or a reset does.
    void reopen(const QString &sql)
    {
        query->close();
        query->setSQL(sql);
        query->open();
    }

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

    QTemporaryDir m_dir;
    TFDConnection connection;
    std::unique_ptr<TFDQuery> query;
    TDataSource source;
};
