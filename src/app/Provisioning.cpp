#include "Provisioning.h"

namespace provisioning {

QString databasePath(const QString &prdir)
{
    return prdir + platform::separator() + QStringLiteral("Zelmor.db");
}

platform::ImageView loadImage()
{
    return platform::loadImage();
}

std::unique_ptr<platform::FileClaim> writeDatabaseFile(const QString &prdir,
                                                       platform::ImageView image)
{
    return platform::writeExclusive(databasePath(prdir), image);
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
