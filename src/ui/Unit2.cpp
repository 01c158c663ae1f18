// Scaffolding: replaced by the poem viewer.
#include "Unit2.h"

TForm2::TForm2(QWidget *owner, TFDQuery *, TDataSource *) : QDialog(owner) {}
TForm2::~TForm2() = default;
int TForm2::ShowModal() { return exec(); }
