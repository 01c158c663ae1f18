// Scaffolding: replaced by the introduction page.
#include "Unit1.h"

void TForm1::buildIntroPage() {}
void TForm1::Label5Click() {}
void TForm1::Label6Click() {}
void TForm1::Label7Click() {}
void TForm1::Label8Click() {}
void TForm1::Label9Click() {}
