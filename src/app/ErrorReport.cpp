/*
 * Passes each error text to one process-wide sink, or to a modal message box while that sink is
 * empty.
 */
#include "ErrorReport.h"

#include "ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>

namespace {

ErrorReportSink &sink()
{
    // Built at the first call, so it exists however early a report or replacement comes.
    static ErrorReportSink current;
    return current;
}

} // namespace

void showErrorReport(const QString &text)
{
    if (const ErrorReportSink &replaced = sink())
        replaced(text);
    else
        showErrorReportBox(text);
}

ErrorReportSink setErrorReportSink(ErrorReportSink replacement)
{
    ErrorReportSink previous = std::move(sink());
    sink() = std::move(replacement);
    return previous;
}

void showErrorReportBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
