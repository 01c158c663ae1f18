#pragma once

#include <QCursor>

// crSQLWait: the hourglass with "SQL" beneath it, shown application-wide
// while a statement runs. The guard sets it for its own lifetime, so the
// default pointer comes back however the statement ends, and before any
// error report is shown by a catch outside the guard's scope.
class SqlWaitCursor
{
public:
    SqlWaitCursor();
    ~SqlWaitCursor();
    SqlWaitCursor(const SqlWaitCursor &) = delete;
    SqlWaitCursor &operator=(const SqlWaitCursor &) = delete;

    // The cursor itself (:/cursors/sqlwait.png, hot spot at the hourglass's neck).
    static QCursor shape();
};
