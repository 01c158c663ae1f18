#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A fixture that cannot be built ends the test program with the reason: a
// QVERIFY in a constructor would only leave the constructor, and the test
// would go on with half a fixture.
inline void requireFixture(bool ok, const QString &what)
{
    if (!ok)
        qFatal("test fixture: %s", qPrintable(what));
}

// A fresh temporary working folder for one test, entered while it lives; the
// previous working folder comes back when it goes. With `WithCollection` it
// holds a writable copy of the bundled collection as Zelmor.db.
class WorkFolder
{
public:
    enum Contents { Empty, WithCollection };

    explicit WorkFolder(Contents contents = Empty) : m_previous(QDir::currentPath())
    {
        requireFixture(m_dir.isValid(),
                       QStringLiteral("no temporary folder: ") + m_dir.errorString());
        requireFixture(QDir::setCurrent(m_dir.path()),
                       QStringLiteral("cannot enter ") + m_dir.path());
        if (contents == WithCollection) {
            requireFixture(
                QFile::copy(QStringLiteral(ZELMOR_DB_FILE), database()),
                QStringLiteral("the bundled collection " ZELMOR_DB_FILE " could not be copied"));
            requireFixture(QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner),
                           QStringLiteral("the copy cannot be made writable"));
        }
    }
    ~WorkFolder() { QDir::setCurrent(m_previous); }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString database() const { return m_dir.filePath(QStringLiteral("Zelmor.db")); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
