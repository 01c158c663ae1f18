// The poem list grid on its own: rows on demand, following the query,
// keys, wheel, double clicks and the user's column layout.
#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "Accessibility.h"
#include "TDBGrid.h"
#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "ViewerFixture.h"

// Drives a real TDBGrid in a shown window, over a query on a copy of the collection. Most tests
// act on one side, by input to the grid or by a move of the query, and check that the other side
// followed: the query's recNo, the grid's current index and the indicator's mark have to agree.
// init builds the fixture, the page and the grid anew for each test and data row, and cleanup
// takes them down in the reverse order, since the grid points into the fixture.
class TestGrid : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewerFixture> fx;
    std::unique_ptr<QWidget> page;
    // Owned by page as its child widget, so it is gone once page is reset.
    TDBGrid *grid = nullptr;

    TFDQuery &q() { return *fx->query; }
    // In the viewport's coordinates. The row has to be fetched already; for one beyond the model's
    // rows the index is invalid and so is the place.
    QPoint cellCentre(int row, int column)
    {
        return grid->visualRect(grid->gridModel()->index(row, column)).center();
    }
    // True only when the cell of the first column lies wholly inside the viewport; a row cut off
    // at the edge does not count.
    bool rowVisible(int row)
    {
        const QRect r = grid->visualRect(grid->gridModel()->index(row, 0));
        return r.isValid() && grid->viewport()->rect().contains(r);
    }

    QAccessibleInterface *accessibleGrid() { return QAccessible::queryAccessibleInterface(grid); }
    // Reads the title from the query and not from the grid, so that what the grid tells can be
    // compared with its source.
    QString title(int row)
    {
        return q().value(row, q().fieldIndex(QStringLiteral("CIM"))).toString();
    }

private slots:
    // Runs once, before the first grid is built.
    void initTestCase() { accessibility::install(); }

    void init()
    {
        fx = std::make_unique<ViewerFixture>();
        // Comes before the first use of q(), which dereferences the pointer. When this fails, Qt
        // Test skips the test function.
        QVERIFY2(fx->query, "collection copy and connection");
        // The query is open before the grid gets its source, so the grid starts on a set that
        // already has its first block.
        q().open();
        page = std::make_unique<QWidget>();
        page->resize(681, 490);
        grid = new TDBGrid(page.get());
        // A fixed size, so that the set does not fit and has to scroll, while the columns, 410 +
        // 220 = 630 wide, fit side by side.
        grid->setGeometry(3, 3, 667, 479);
        grid->setDataSource(&fx->source);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        grid->setFocus();
    }

    void cleanup()
    {
        // The grid goes first, while the source and the query it is attached to still exist.
        page.reset();
        fx.reset();
    }

    void showsFirstBlockWithFixedColumns()
    {
        const TDBGridModel *m = grid->gridModel();
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Cím"));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Készült"));
        QVERIFY(m->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(grid->titles()->sectionSize(0), 410);
        QCOMPARE(grid->titles()->sectionSize(1), 220);
        QCOMPARE(m->rowCount(), 50); // only what the open fetched
        QCOMPARE(m->index(0, 0).data().toString(), q().value(0, q().fieldIndex("CIM")).toString());
        QCOMPARE(m->index(0, 1).data().toString(),
                 q().value(0, q().fieldIndex("DATUM")).toString());
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->indicator()->markedRow(), 0);
        // The row header draws a mark and no row numbers, so it must give no text.
        QVERIFY(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
        QVERIFY(grid->toolTip().isEmpty());
        QVERIFY(m->index(0, 0).data(Qt::ToolTipRole).isNull());
    }

    void emptyDateNoteShowsEmptyCell()
    {
        const int row = fx->rowWhere(QStringLiteral("DATUM = ''"));
        // Makes sure the row is in the first block. Beyond it the index would be invalid and its
        // text empty, and the comparison below would pass without having looked at a cell.
        QVERIFY(row < 50);
        QCOMPARE(grid->gridModel()->index(row, 1).data().toString(), QString());
    }

    void scrollingToTheEndFetchesTheNextBlock()
    {
        QScrollBar *bar = grid->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Fetching may need a turn of the event loop, so the count is waited for: one more block
        // of 50 makes 100.
        QTRY_COMPARE(grid->gridModel()->rowCount(), 100);
        QCOMPARE(q().fetchedCount(), 100);
        QCOMPARE(q().recNo(), 0); // scrolling alone moves nothing
        // Each new block moves the end of the bar further down, so it is set to its maximum again
        // every time. From 100 rows, seven more blocks reach 406; the limit of 20 only keeps a
        // failure from looping for ever.
        for (int i = 0; i < 20 && grid->gridModel()->canFetchMore({}); ++i) {
            bar->setValue(bar->maximum());
            QTest::qWait(10);
        }
        QTRY_COMPARE(grid->gridModel()->rowCount(), 406);
        QVERIFY(!grid->gridModel()->canFetchMore({}));
    }

    void followsFarMoveAndReopenShowsTop()
    {
        // Moving to the last record has to bring in all the blocks between, so the model grows
        // from 50 rows to 406 in one step.
        q().last();
        QCOMPARE(grid->gridModel()->rowCount(), 406);
        QCOMPARE(grid->currentIndex().row(), 405);
        QCOMPARE(grid->indicator()->markedRow(), 405);
        QVERIFY(rowVisible(405));

        // A move back within fetched rows, far enough from the end that the grid has to scroll to
        // show it.
        q().moveTo(120);
        QCOMPARE(grid->currentIndex().row(), 120);
        QVERIFY(rowVisible(120));

        fx->reopen(QStringLiteral("Select * from tbl_Data"));
        // Reopening drops the rows fetched before and starts again with one block, at the top.
        QCOMPARE(grid->gridModel()->rowCount(), 50);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->indicator()->markedRow(), 0);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
    }

    void emptyAndClosedSetShowNoRows()
    {
        fx->reopen(QStringLiteral("Select * from tbl_Data where CIM like '%qqqq%'"));
        QCOMPARE(grid->gridModel()->rowCount(), 0);
        // With no current record there is no row to mark, which the indicator tells as -1.
        QCOMPARE(grid->indicator()->markedRow(), -1);
        // Down must not create a row in an empty set.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->gridModel()->rowCount(), 0);
        q().close();
        QCOMPARE(grid->gridModel()->rowCount(), 0);
    }

    void columnLayoutSurvivesReopening()
    {
        TDBGridTitles *titles = grid->titles();
        titles->resizeSection(0, 300);
        titles->resizeSection(1, 150);
        // The arguments are visual positions: the second column is moved to the first place. The
        // widths set above belong to the logical columns and move along.
        titles->moveSection(1, 0); // "Készült" first
        // Two different statements in turn, so the layout has to outlast both a smaller set and
        // the return to the full one.
        fx->reopen(QStringLiteral("Select * from tbl_Data where CIM like '%A%'"));
        fx->reopen(QStringLiteral("Select * from tbl_Data"));
        QCOMPARE(titles->sectionSize(0), 300);
        QCOMPARE(titles->sectionSize(1), 150);
        // The same fact from both sides: logical column 1 stands at place 0, and place 0 shows
        // logical column 1.
        QCOMPARE(titles->visualIndex(1), 0);
        QCOMPARE(titles->logicalIndex(0), 1);
        // A fresh grid starts from the designed widths.
        TDBGrid fresh;
        // The changed layout belongs to the one grid and is not passed on to others in the same
        // process.
        QCOMPARE(fresh.titles()->sectionSize(0), 410);
        QCOMPARE(fresh.titles()->sectionSize(1), 220);
    }

    // Keys with which a grid might insert, delete, edit or search. In this one none of them may
    // have any effect.
    void keysThatChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier);
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
        QTest::newRow("typing") << int(Qt::Key_C) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void keysThatChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        q().moveTo(3); // a row whose title starts like others: typing must not search
        const QModelIndex before = grid->currentIndex();
        const QString title = grid->gridModel()->index(3, 0).data().toString();
        // Set up after the move to row 3, so that move is not counted.
        QSignalSpy moves(&q(), &TFDQuery::recordChanged);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Typed after the row's own key each time: had that key opened an editor, the text would
        // go into it, and an item view's usual search by typing would move the current row.
        QTest::keyClicks(grid, QStringLiteral("cim 1"));
        QCOMPARE(moves.count(), 0);
        QCOMPARE(grid->currentIndex(), before);
        QCOMPARE(grid->gridModel()->rowCount(), 50);
        QCOMPARE(grid->gridModel()->index(3, 0).data().toString(), title);
        QVERIFY(grid->findChildren<QLineEdit *>().isEmpty()); // no editor opened
        QVERIFY(grid->hasFocus());
    }

    // Down past the end must neither add a row nor leave the last one; the query stays on 405 and
    // reports its end.
    void downOnLastRowAddsNoRow()
    {
        q().last();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->gridModel()->rowCount(), 406);
        QCOMPARE(q().recNo(), 405);
        QVERIFY(q().eof());
        QCOMPARE(grid->currentIndex().row(), 405);
    }

    void navigationKeys_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The expected place is written out for each row, except for PageDown, whose distance
        // depends on how many rows fit.
        QTest::addColumn<int>("row"); // -1: one page below the start
        QTest::addColumn<int>("column");
        QTest::newRow("Down") << 0 << 0 << int(Qt::Key_Down) << 0 << 1 << 0;
        QTest::newRow("Up") << 5 << 1 << int(Qt::Key_Up) << 0 << 4 << 1;
        QTest::newRow("Up on first") << 0 << 0 << int(Qt::Key_Up) << 0 << 0 << 0;
        QTest::newRow("PageDown") << 0 << 0 << int(Qt::Key_PageDown) << 0 << -1 << 0;
        QTest::newRow("PageUp near top") << 3 << 0 << int(Qt::Key_PageUp) << 0 << 0 << 0;
        QTest::newRow("Ctrl+End") << 0 << 1 << int(Qt::Key_End) << int(Qt::ControlModifier) << 405
                                  << 1;
        QTest::newRow("Ctrl+Home")
            << 200 << 0 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("Right") << 2 << 0 << int(Qt::Key_Right) << 0 << 2 << 1;
        // The arrow stops at the last column, while Tab, a few rows below, goes on to the next
        // row.
        QTest::newRow("Right at end") << 2 << 1 << int(Qt::Key_Right) << 0 << 2 << 1;
        QTest::newRow("Left") << 2 << 1 << int(Qt::Key_Left) << 0 << 2 << 0;
        QTest::newRow("End") << 2 << 0 << int(Qt::Key_End) << 0 << 2 << 1;
        QTest::newRow("Home") << 2 << 1 << int(Qt::Key_Home) << 0 << 2 << 0;
        QTest::newRow("Tab") << 2 << 0 << int(Qt::Key_Tab) << 0 << 2 << 1;
        QTest::newRow("Tab wraps") << 2 << 1 << int(Qt::Key_Tab) << 0 << 3 << 0;
        // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, so it is sent in that
        // form.
        QTest::newRow("Shift+Tab wraps")
            << 2 << 0 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << 1;
        // At either end of the set Tab has nowhere to wrap to and stays on the cell.
        QTest::newRow("Tab on last cell") << 405 << 1 << int(Qt::Key_Tab) << 0 << 405 << 1;
        QTest::newRow("Shift+Tab on first cell")
            << 0 << 0 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0 << 0;
    }

    void navigationKeys()
    {
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, row);
        QFETCH(int, column);
        // The query moves first, so that a far row such as 200 or 405 is fetched before an index
        // is made for it; the second step then sets the column.
        q().moveTo(startRow);
        grid->setCurrentIndex(grid->gridModel()->index(startRow, startColumn));
        // Worked out at run time from the rows that fit in the window: from row 0 with 20 visible
        // rows the expected row would be 20.
        if (row < 0)
            row = startRow + grid->visibleRowCount();
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(q().recNo(), row);
        QCOMPARE(grid->currentIndex().row(), row);
        QCOMPARE(grid->currentIndex().column(), column);
        QVERIFY(rowVisible(row));
        // Tab and Shift+Tab must not carry the focus out of the grid, not even on its first or
        // last cell.
        QVERIFY(grid->hasFocus());
    }

    // After the swap logical column 1 is the leftmost, so Right leads from column 1 to column 0,
    // and Home leads back to 1.
    void columnKeysFollowTheVisualOrder()
    {
        grid->titles()->moveSection(1, 0); // "Készült" left of "Cím"
        grid->setCurrentIndex(grid->gridModel()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 0);
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(grid->currentIndex().column(), 1);
    }

    void wheelMovesTheCurrentRow()
    {
        // One notch of a wheel is 120 units, and each notch moves one row: -240 goes down from row
        // 0 to 2, +120 goes up again to 1.
        const QPoint at = cellCentre(2, 0);
        QWheelEvent down(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &down);
        QCOMPARE(q().recNo(), 2);
        QWheelEvent up(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &up);
        QCOMPARE(q().recNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    void clickMovesAndTitleClickDoesNotSort()
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(4, 1));
        QCOMPARE(q().recNo(), 4);
        QCOMPARE(grid->currentIndex().column(), 1);
        const QString first = grid->gridModel()->index(0, 0).data().toString();
        QWidget *titles = grid->titles()->viewport();
        const QPoint onTitle(100, titles->height() / 2);
        // Press and release are sent apart so that the pressed title can be seen in between;
        // afterwards it has to be let go without sorting, moving the record or rearranging the
        // columns.
        QTest::mousePress(titles, Qt::LeftButton, {}, onTitle);
        QCOMPARE(grid->titles()->pressedSection(), 0);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, onTitle);
        QCOMPARE(grid->titles()->pressedSection(), -1);
        QCOMPARE(grid->gridModel()->index(0, 0).data().toString(), first);
        QCOMPARE(q().recNo(), 4);
        QCOMPARE(grid->titles()->visualIndex(0), 0);

        // x = 500 is past the first title, which is 410 wide, and within the second, which ends at
        // 630.
        QTest::mouseMove(titles, QPoint(500, titles->height() / 2));
        QTRY_COMPARE(grid->titles()->hoveredSection(), 1);
    }

    void indicatorClickMovesToThatRow()
    {
        QWidget *indicator = grid->indicator()->viewport();
        // The height is taken from a data cell: the indicator column and the grid's viewport share
        // their rows, so the same y meets row 6 in both.
        const QPoint at(indicator->width() / 2, cellCentre(6, 0).y());
        QTest::mouseClick(indicator, Qt::LeftButton, {}, at);
        QCOMPARE(q().recNo(), 6);
        QCOMPARE(grid->indicator()->markedRow(), 6);
    }

    void focusedCellHighlightedOnlyWithFocus()
    {
        // A widget has the keyboard focus only in the active window, so the window is activated
        // before the focus is tested.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentIndex(grid->gridModel()->index(1, 1));
        const QColor highlight = grid->palette().color(QPalette::Highlight);
        const QColor base = grid->palette().color(QPalette::Base);
        // Draws the viewport as it is now and reads one pixel, 3 in from the cell's lower right
        // corner, which tells the background colour.
        auto pixelAt = [&](int row, int column) {
            const QRect r = grid->visualRect(grid->gridModel()->index(row, column));
            const QImage shot = grid->viewport()->grab().toImage();
            return QColor(shot.pixel(r.right() - 3, r.bottom() - 3));
        };
        QTRY_COMPARE(pixelAt(1, 1), highlight);
        QCOMPARE(pixelAt(1, 0), base); // the cell, not the row
        grid->clearFocus();
        QTRY_COMPARE(pixelAt(1, 1), base);
        QCOMPARE(grid->indicator()->markedRow(), 1); // the mark stays
    }

    // The place is given by name, as its coordinates are known only once the grid is laid out. The
    // row is the current one after the double click, starting from row 1, so only the data cell in
    // row 2 moves it.
    void doubleClickAnywhereButScrollBars_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row"); // current row afterwards
        QTest::addColumn<int>("opens");
        QTest::newRow("data cell") << "cell" << 2 << 1;
        QTest::newRow("title row") << "title" << 1 << 1;
        QTest::newRow("title border") << "border" << 1 << 1;
        QTest::newRow("indicator column") << "indicator" << 1 << 1;
        QTest::newRow("below the last row") << "below" << 1 << 1;
        QTest::newRow("corner") << "corner" << 1 << 1;
        QTest::newRow("vertical scroll bar") << "scrollbar" << 1 << 0;
    }

    void doubleClickAnywhereButScrollBars()
    {
        QFETCH(QString, where);
        QFETCH(int, row);
        QFETCH(int, opens);
        // Few rows, so there is empty space below them; the full set for
        // the scroll bar.
        if (where != QLatin1String("scrollbar"))
            fx->reopen(QStringLiteral("Select * from tbl_Data where AZ < 3181"));
        // The smaller set holds the keys 3178 to 3180, which are rows 0 to 2. Starting in the
        // middle shows whether a click moved the current row.
        q().moveTo(1);
        const int width0 = grid->titles()->sectionSize(0);
        QWidget *target = nullptr;
        QPoint at;
        if (where == QLatin1String("cell")) {
            target = grid->viewport();
            at = cellCentre(2, 0);
        } else if (where == QLatin1String("title")) {
            target = grid->titles()->viewport();
            at = QPoint(60, target->height() / 2);
        } else if (where == QLatin1String("border")) {
            target = grid->titles()->viewport();
            // The last pixel of the first title, where a header takes the mouse for resizing and a
            // double click would normally fit the column to its contents.
            at = QPoint(width0 - 1, target->height() / 2);
        } else if (where == QLatin1String("indicator")) {
            target = grid->indicator()->viewport();
            // Aimed at row 1, which is already current, so the row stays while the double click
            // still counts.
            at = QPoint(target->width() / 2, cellCentre(1, 0).y());
        } else if (where == QLatin1String("below")) {
            target = grid->viewport();
            at = QPoint(100, target->height() - 10);
            // Proves that there is no row at this point; with more rows or a lower window the test
            // would hit a cell instead.
            QVERIFY(!grid->indexAt(at).isValid());
        } else if (where == QLatin1String("corner")) {
            // The corner button is reached as the grid's only direct child of that type. The count
            // below fails if another button is ever added.
            const auto corners = grid->findChildren<QAbstractButton *>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
            QCOMPARE(corners.size(), 1);
            target = corners.first();
            at = target->rect().center();
        } else {
            target = grid->verticalScrollBar();
            QVERIFY(target->isVisible());
            at = QPoint(target->width() / 2, target->height() / 2);
        }
        QSignalSpy spy(grid, &TDBGrid::dblClick);
        // A user's double click starts with a single one. Together they must open once, so the
        // single click may not open by itself.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(spy.count(), opens);
        QCOMPARE(q().recNo(), row);
        QCOMPARE(grid->titles()->sectionSize(0), width0); // no fit-to-contents
        // The right button never opens.
        QTest::mouseDClick(target, Qt::RightButton, {}, at);
        // The count is the one from before, so the right button added nothing.
        QCOMPARE(spy.count(), opens);
    }

    // A screen reader is told the whole result set, not the block fetched
    // so far; a cell of a row not fetched yet is fetched when asked for.
    void accessibleTableTellsTheWholeSet_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("beyondFirstBlock");
        QTest::newRow("all") << QString() << true;
        QTest::newRow("some") << QStringLiteral(" where CIM like '%cs%'") << false;
        QTest::newRow("none") << QStringLiteral(" where CIM like '%qqqq%'") << false;
    }

    // Counts the rows with a query of its own, then checks the grid's accessible table against
    // that number, first without and then with fetching.
    void accessibleTableTellsTheWholeSet()
    {
        QFETCH(QString, where);
        QFETCH(bool, beyondFirstBlock);
        const QString sql = QStringLiteral("Select * from tbl_Data") + where;
        fx->reopen(sql);
        // On the same connection but apart from the grid's query, so reading it to the end leaves
        // the grid with its first block.
        TFDQuery probe(fx->connection);
        probe.setSQL(sql);
        probe.open();
        probe.fetchAll();
        const int all = probe.fetchedCount();
        const QString lastTitle =
            all ? probe.value(all - 1, probe.fieldIndex(QStringLiteral("CIM"))).toString()
                : QString();
        probe.close();

        const int fetched = grid->gridModel()->rowCount();
        // Checks the row's own premise: whether the set really goes on beyond what the grid has
        // fetched.
        QCOMPARE(fetched < all, beyondFirstBlock);
        QAccessibleInterface *table = accessibleGrid();
        QAccessibleTableInterface *cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(cells->rowCount(), all);
        QCOMPARE(cells->columnCount(), 2);
        // The children form a table with one more row, the titles, and one more column, the
        // indicators: for 406 records 407 × 3 = 1221.
        QCOMPARE(table->childCount(), (all + 1) * 3);     // titles and indicators too
        QCOMPARE(grid->gridModel()->rowCount(), fetched); // counted, not fetched
        // One past the end, for rows and for children, gives null instead of an interface.
        QVERIFY(!cells->cellAt(all, 0));
        QVERIFY(!table->child(table->childCount()));
        // Child 0 is the corner, so the titles are children 1 and 2.
        QCOMPARE(table->child(1)->text(QAccessible::Name), QStringLiteral("Cím"));
        QCOMPARE(table->child(2)->role(), QAccessible::ColumnHeader);
        // An empty set has no last cell to ask for; the titles have been checked by now.
        if (all == 0)
            return;

        // Asking for the last cell fetches every row up to it, which the row count below shows.
        QAccessibleInterface *last = cells->cellAt(all - 1, 0);
        QVERIFY(last);
        QCOMPARE(grid->gridModel()->rowCount(), all);
        QCOMPARE(last->text(QAccessible::Name), lastTitle);
        QCOMPARE(last->role(), QAccessible::Cell);
        QCOMPARE(last->parent(), table);
        const int index = table->indexOfChild(last);
        // Row by row, with the titles as row 0 and the indicator as column 0: the last of 406
        // records has index 406 × 3 + 1 = 1219.
        QCOMPARE(index, all * 3 + 1);
        // Has to give back the same interface object, so that index and child are each other's
        // inverse.
        QCOMPARE(table->child(index), last);
        QAccessibleTableCellInterface *place = last->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), all - 1);
        QCOMPARE(place->columnIndex(), 0);
        QCOMPARE(place->columnHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("Cím"));
        QCOMPARE(place->rowHeaderCells().value(0)->role(), QAccessible::RowHeader);
    }

    // The focused child is the current row's cell, and only while the grid
    // has the focus; a reopened set tells its own rows.
    void accessibleFocusFollowsTheCurrentRow()
    {
        QAccessibleInterface *table = accessibleGrid();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QAccessibleInterface *focused = table->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), title(2));
        QVERIFY(focused->state().focused);
        QCOMPARE(focused->tableCellInterface()->rowIndex(), 2);
        grid->clearFocus();
        // Asked of the interface obtained before, so its state has to be worked out anew each time
        // and not kept from when it was made.
        QVERIFY(!focused->state().focused);

        const QString before = title(5);
        QCOMPARE(table->tableInterface()->cellAt(5, 0)->text(QAccessible::Name), before);
        // Offset 3 picks the fourth key, and the rows after it remain: 406 - 4 = 402. What was row
        // 5 is now row 1, so a cell that kept the old set's text would show.
        fx->reopen(QStringLiteral("Select * from tbl_Data where AZ > (select AZ from tbl_Data "
                                  "order by AZ limit 1 offset 3)"));
        QCOMPARE(table->tableInterface()->rowCount(), 402);
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), before);
        // Reopening went back to the top, so the focus child is now the first row of the new set.
        QCOMPARE(table->focusChild()->text(QAccessible::Name), title(0));
    }
};

// Makes a full QApplication, which widgets, focus and accessibility need.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
