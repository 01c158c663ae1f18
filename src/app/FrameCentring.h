#pragma once

class QRect;
class QSize;
class QWidget;

// Centres a top-level window on the work area of its screen by its frame,
// title bar and borders included. Before the window is first exposed only
// its inside is known; a window manager tells the frame (_NET_FRAME_EXTENTS
// on X11) while it maps the window, so the window is placed again at its
// first expose. Call before the window is shown; it acts once.
// (Qt's own placement of a dialog without owner guesses a 40 px title bar.)
void centreFrameWhenShown(QWidget *window);

// Places the window's frame in the middle of the work area now; a frame
// larger than the work area is placed as placedFrame() says.
void centreFrame(QWidget *window);

// Where a frame of `frame`'s size goes in the work area `available`: centred
// along each axis it fits in, at the area's start along one it does not, so
// that a window larger than the screen keeps its title bar and menu on it.
QRect placedFrame(const QSize &frame, const QRect &available);
