#pragma once

#include <QString>

// The program's title where the toolkit needs one (failure boxes, the error
// report): the executable's file name up to its first dot, every character
// after the first in lower case. "C:\\Apps\\ZELMOR.EXE" gives "Zelmor".
QString applicationTitle(const QString &executablePath);

// The title of the running executable.
QString applicationTitle();
