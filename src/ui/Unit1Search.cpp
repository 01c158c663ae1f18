// Scaffolding: replaced by the search page.
#include "Unit1.h"

void TForm1::buildSearchPage() {}
void TForm1::BitBtn1Click() {}
void TForm1::BitBtn2Click() {}
