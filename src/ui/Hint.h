#pragma once

#include <QString>

class QWidget;

// A control's hint: "short|long", or one text that is both. Stored on the
// widget (property "hint") so the hint line can walk any window's widgets.
namespace hint {

void set(QWidget *widget, const QString &text);
QString of(const QWidget *widget);

QString longPart(const QString &text);  // after the first "|", else whole
QString shortPart(const QString &text); // before the first "|", else whole

} // namespace hint
