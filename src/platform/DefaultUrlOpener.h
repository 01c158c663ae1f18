#pragma once

#include <QString>

namespace platform {

// What openUrl does unless a test has put another opener in place; each
// platform's implementation file defines it.
void defaultUrlOpener(const QString &target);

} // namespace platform
