#pragma once

#include "Platform.h"

#include <QString>
#include <memory>

// The poem database file Zelmor.db in the working directory: its path and the
// four operations of the start-up and shutdown sequences. Every function
// takes the working directory captured at first show (TForm1::v_prdir) and
// builds the path anew, so every use names the same file.
namespace provisioning {

// prdir + separator + "Zelmor.db", appended without looking at the end of
// prdir: the root gives "//Zelmor.db", which the file system reads as
// "/Zelmor.db".
QString databasePath(const QString &prdir);

// Writes the image to the database path under an exclusive claim and returns
// the claim; keep it until after the connection has disconnected (see
// platform::FileClaim). A rollback journal, WAL or shared-memory file of that
// path left by another program or a crash is removed as well, since SQLite
// would play it into the fresh file at the first read. Throws
// platform::PlatformError, also when such a file cannot be removed; once the
// file was claimed, a failure deletes it first, so nothing is left.
std::unique_ptr<platform::FileClaim> writeDatabaseFile(const QString &prdir,
                                                       platform::ImageView image);

// Whether the database file is there. Never fails.
bool databaseFileExists(const QString &prdir);

// Deletes the database file if it is there; a failure is not reported.
void removeDatabaseFile(const QString &prdir);

} // namespace provisioning
