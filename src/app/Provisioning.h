#pragma once

#include "Platform.h"

#include <QString>
#include <memory>

// The poem database file Zelmor.db in the working directory: its path and the
// four operations of the start-up and shutdown sequences. Every function but
// the removal takes the working directory captured at first show
// (TForm1::v_prdir) and builds the path anew, so every use names the same
// file; the removal goes by the claim, which knows the file it wrote.
namespace provisioning {

// prdir + separator + "Zelmor.db", appended without looking at the end of
// prdir: the root gives "//Zelmor.db", which the file system reads as
// "/Zelmor.db".
QString databasePath(const QString &prdir);

// Writes the image to the database path under an exclusive claim and returns
// the claim; keep it until after the connection has disconnected (see
// platform::FileClaim). A rollback journal, WAL or shared-memory file of that
// path left by another program or a crash is removed as well, since SQLite
// would play it into the fresh file at the first read; one that is not the
// user's (platform::writeExclusive says when it is) fails the write instead,
// and nothing is removed. Throws platform::PlatformError; a failure leaves
// nothing that this call made, and a file that was there as it was unless
// the cut had begun.
std::unique_ptr<platform::FileClaim> writeDatabaseFile(const QString &prdir,
                                                       platform::ImageView image);

// Whether the database file is there. Never fails.
bool databaseFileExists(const QString &prdir);

// Deletes the database file that this copy wrote and still claims, while its
// name still leads to that file; whatever else the name leads to by now is
// left alone. A failure is not reported.
void removeDatabaseFile(platform::FileClaim &claim);

} // namespace provisioning
