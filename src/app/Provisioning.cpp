#include "Provisioning.h"

namespace provisioning {

QString databasePath(const QString &prdir)
{
    return prdir + platform::separator() + QStringLiteral("Zelmor.db");
}

std::unique_ptr<platform::FileClaim> writeDatabaseFile(const QString &prdir,
                                                       platform::ImageView image)
{
    const QString path = databasePath(prdir);
    std::unique_ptr<platform::FileClaim> claim = platform::writeExclusive(path, image);
    // Only once the file is ours, so a copy that loses the claim leaves
    // everything as it was. SQLite has no way to open a file read-write while
    // ignoring a hot journal or a WAL beside it (immutable=1 would also drop
    // the locking), so they go.
    // A step 3 that fails once the file is ours leaves nothing behind.
    try {
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            platform::removeEntry(path + QLatin1String(suffix));
    } catch (...) {
        claim->discard();
        throw;
    }
    return claim;
}

bool databaseFileExists(const QString &prdir)
{
    return platform::fileExists(databasePath(prdir));
}

void removeDatabaseFile(const QString &prdir)
{
    platform::removeFile(databasePath(prdir));
}

} // namespace provisioning
