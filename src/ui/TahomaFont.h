#pragma once

#include <QFont>

// The program's font: Tahoma at a pixel size (the layouts are in pixels).
//
// Where Tahoma has no bold face of its own, bold comes from DejaVu Sans
// Condensed Bold, whose widths lie within a few per cent of Tahoma Bold's,
// so every bold text keeps to the box the layout gives it. That is the case
// with Debian's Wine Tahoma: its bold file carries the regular outlines at
// bold widths (the same ink, only spread out), so it is not registered, and
// Qt's synthetic emboldening of the regular face closes the double acute of
// "ő" and "ű" into a dieresis at these sizes. A real Tahoma Bold, as on
// Windows, is used as it is.
QFont tahoma(int pixelSize, bool bold = false, bool italic = false);
