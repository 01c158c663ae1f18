// The poem list page: the read-only grid over DataSource1 and its double
// click, which opens the viewer on the current row.
#include "Unit1.h"

#include "Hint.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "Unit2.h"

void TForm1::buildListPage()
{
    DBGrid1 = new TDBGrid(TabSheet1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(3, 3, 667, 479);
    // What a screen reader calls the list: the page's own name.
    DBGrid1->setAccessibleName(QStringLiteral("Lexikon"));
    DBGrid1->setDataSource(DataSource1);
    hint::set(DBGrid1, QStringLiteral(
                           "Dupla klikk: megtekintés.|Dupla klikk: aktuális tétel megtekintése."));
    connect(DBGrid1, &TDBGrid::dblClick, this, &TForm1::DBGrid1DblClick);
}

void TForm1::DBGrid1DblClick()
{
    // Nothing enables these again: they are disabled whenever the viewer
    // is open.
    TForm2 *form2 = viewer(); // made now if the list opens it before it was
    form2->BitBtn1->setEnabled(false);
    form2->BitBtn2->setEnabled(false);
    form2->ShowModal();
}
