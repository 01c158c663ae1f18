#pragma once

class QFontMetrics;

// How far above the baseline the accents on capitals (É, Á, Ő, Ű) reach,
// in pixels. Some faces, the Tahoma the program registers among them, draw
// them above their ascent, where a box as high as the font's line cuts
// them: the grid's rows and the viewer's labels make room for them by this.
int accentHeight(const QFontMetrics &metrics);
