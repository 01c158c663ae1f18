#pragma once

#include "TFDQuery.h"

#include <QObject>
#include <QPointer>

// Joins the query to data-aware controls: re-emits every notification of
// its data set, so a control listens to one object.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);
    void setDataSet(TFDQuery *query);
    TFDQuery *dataSet() const { return m_query; }

signals:
    void activeChanged(bool active);
    void rowsFetched(int first, int last);
    void recordChanged();

private:
    QPointer<TFDQuery> m_query; // null again once the query is destroyed
};
