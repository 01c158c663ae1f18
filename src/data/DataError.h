#pragma once

#include <QString>
#include <stdexcept>

// An error of the storage engine. what() carries SQLite's own message
// (sqlite3_errmsg) unchanged, as UTF-8.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
