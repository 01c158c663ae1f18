#pragma once

#include <QString>
#include <functional>

// The general error report: an error that a handler does not deal with
// itself, shown with its own text, an error icon and the application title.
// Handlers catch their errors and pass them here; nothing may unwind
// through Qt's event dispatch.
void showErrorReport(const QString &text);

// Where reports go. Empty means the real message box. Tests replace it;
// returns the previous sink.
using ErrorReportSink = std::function<void(const QString &text)>;
ErrorReportSink setErrorReportSink(ErrorReportSink sink);

// The real box, whatever the sink.
void showErrorReportBox(const QString &text);
