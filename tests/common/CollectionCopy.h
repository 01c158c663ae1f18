#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A fresh temporary working directory holding a writable copy of the bundled
// collection as Zelmor.db; the previous working directory comes back when it
// goes.
class CollectionCopy
{
public:
    CollectionCopy() : m_previous(QDir::currentPath())
    {
        QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY2(QFile::copy(QStringLiteral(ZELMOR_DB_FILE), path()),
                 "the bundled collection " ZELMOR_DB_FILE " could not be copied");
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        m_ready = true;
    }
    ~CollectionCopy() { QDir::setCurrent(m_previous); }
    CollectionCopy(const CollectionCopy &) = delete;
    CollectionCopy &operator=(const CollectionCopy &) = delete;

    bool ready() const { return m_ready; }
    QString dir() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("Zelmor.db")); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    bool m_ready = false;
};
