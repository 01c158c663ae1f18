#pragma once

#include <QString>

class QObject;

// A hint: "short|long", or one text that is both. Stored on the control or
// menu item it belongs to (the property "hint"), so the hint line can walk
// any window's widgets and any menu's items.
namespace hint {

void set(QObject *owner, const QString &text);
QString of(const QObject *owner);

QString longPart(const QString &text);  // after the first "|", else whole
QString shortPart(const QString &text); // before the first "|", else whole

} // namespace hint
