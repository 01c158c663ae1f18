#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, after `window`'s first picture has
// been painted and handed to the window system: for what the first picture
// does not need. Nothing runs if the window goes first.
void afterFirstPicture(QWidget *window, std::function<void()> work);
