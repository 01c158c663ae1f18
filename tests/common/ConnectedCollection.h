#pragma once

#include "TFDConnection.h"
#include "WorkFolder.h"

// A writable copy of the bundled collection in a temporary working folder,
// connected as the main window connects at start-up.
struct ConnectedCollection
{
    ConnectedCollection()
    {
        connection.setDatabase(folder.database());
        connection.connect();
    }

    WorkFolder folder{
        WorkFolder::WithCollection}; // first in, last out: the connection holds its file
    TFDConnection connection;
};
