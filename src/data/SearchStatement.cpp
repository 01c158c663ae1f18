#include "SearchStatement.h"

#include "TFDQuery.h"

namespace statements {

QString listAll()
{
    return QStringLiteral("Select * from tbl_Data");
}

QString search(const QString &phrase)
{
    // The phrase stays inside the literal: doubling its single quotes is the
    // only escaping SQL needs there. '%' and '_' keep their LIKE meaning.
    QString pattern = QLatin1Char('%') + phrase + QLatin1Char('%');
    pattern.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString quoted = QLatin1Char('\'') + pattern + QLatin1Char('\'');
    return QLatin1String("Select * FROM tbl_Data WHERE CIM like ") + quoted
           + QLatin1String(" or DATUM like ") + quoted + QLatin1String(" or VERS like ") + quoted;
}

void swap(TFDQuery &query, const QString &text)
{
    query.close();
    query.setSQL(text);
    query.open();
}

} // namespace statements
