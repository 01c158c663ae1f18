#include "Provisioning.h"

namespace provisioning {

QString databasePath(const QString &prdir)
{
    return prdir + platform::separator() + QStringLiteral("Zelmor.db");
}

std::unique_ptr<platform::FileClaim> writeDatabaseFile(const QString &prdir,
                                                       platform::ImageView image)
{
    // SQLite has no way to open a file read-write while ignoring a hot
    // journal or a WAL beside it (immutable=1 would also drop the locking),
    // so they go, once the file is ours and before it is cut: a copy that
    // loses the claim, or meets a side file that is not the user's, leaves
    // everything as it was.
    return platform::writeExclusive(
        databasePath(prdir), image,
        {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")});
}

bool databaseFileExists(const QString &prdir)
{
    return platform::fileExists(databasePath(prdir));
}

void removeDatabaseFile(platform::FileClaim &claim)
{
    claim.discard();
}

} // namespace provisioning
