/*
 * Chains the query's signals to its own of the same name, so controls stay connected while the
 * query behind them is exchanged.
 */
#include "TDataSource.h"

#include "TFDQuery.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent)
{}

void TDataSource::setDataSet(TFDQuery *query)
{
    // Connecting the same query again would deliver each signal twice.
    if (query == m_query)
        return;
    if (m_query)
        disconnect(m_query, nullptr, this, nullptr);
    m_query = query;
    if (!m_query)
        return;
    connect(m_query, &TFDQuery::activeChanged, this, &TDataSource::activeChanged);
    connect(m_query, &TFDQuery::rowsFetched, this, &TDataSource::rowsFetched);
    connect(m_query, &TFDQuery::recordChanged, this, &TDataSource::recordChanged);
}
