// Scaffolding: replaced by the poem list page.
#include "Unit1.h"

void TForm1::buildListPage() {}
void TForm1::DBGrid1DblClick() {}
