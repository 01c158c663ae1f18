#include "SqlWaitCursor.h"

#include <QApplication>
#include <QPixmap>

QCursor SqlWaitCursor::shape()
{
    // The hot spot matches the neck of the hourglass drawn by
    // resources/cursors/make-sqlwait.py.
    return QCursor(QPixmap(QStringLiteral(":/cursors/sqlwait.png")), 15, 10);
}

SqlWaitCursor::SqlWaitCursor()
{
    QApplication::setOverrideCursor(shape());
}

SqlWaitCursor::~SqlWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
