#pragma once

#include <QString>

class TFDQuery;

namespace statements {

QString listAll(); // "Select * from tbl_Data"

// The search statement: the phrase between "%" signs inside a quoted
// literal, single quotes doubled, compared with CIM, DATUM and VERS.
QString search(const QString &phrase);

// Close, replace the text, open; runs even when the text is unchanged.
// Errors of the open reach the caller unchanged.
void swap(TFDQuery &query, const QString &text);

} // namespace statements
