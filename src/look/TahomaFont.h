#pragma once

#include <QFont>
#include <QString>

class QLabel;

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
//
// Without any Tahoma the same condensed face stands in for every style: it
// is the nearest in width of the common free faces (the plain system sans
// runs a tenth wider and cuts the wider lines of the layout). Where that is
// missing too, the request says sans-serif, so no system answers it with a
// serif face.
QFont tahoma(int pixelSize, bool bold = false, bool italic = false);

// On Linux, registers the metric-compatible regular Tahoma of Debian's
// fonts-wine (not its bold file); false when it is not installed (the
// system sans is used then), and on Windows, whose own Tahoma serves.
bool registerTahoma();

// A one-line label whose text is wider than its box in the face the system
// gave (a stand-in for Tahoma, or Tahoma under other metrics) has its font
// narrowed just enough to fit, instead of being cut. A text that fits keeps
// its font untouched.
void fitTextToBox(QLabel *label);

// Test seam: the face asked for first instead of Tahoma; a name that no
// font carries shows the program as a machine without Tahoma shows it.
// Returns the previous name; fonts made from then on take the new one.
QString setPreferredFamily(const QString &family);
