// The poem list grid on its own: rows on demand, following the query,
// keys, wheel, double clicks and the user's column layout.
#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "TDBGrid.h"
#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "ViewerFixture.h"

// Drives a live TDBGrid over a fresh copy of the collection and compares three views of the same
// position: the query's recNo, the grid's current index and the indicator's marked row. QtTest
// runs init and cleanup around each test function and each data row, so a moved column or a
// half-fetched set never leaks into the next case. The expected numbers are tied to the bundled
// data: 406 rows, read in blocks of 50.
class TestGrid : public QObject
{
    Q_OBJECT

private:
    // Declared before page so that, even without cleanup, reverse destruction order removes the
    // widgets before the query and data source they point to.
    std::unique_ptr<ViewerFixture> fx;
    std::unique_ptr<QWidget> page;
    // Owned by page through the Qt parent link, so it dangles once page is reset; init assigns a
    // new one before the next test.
    TDBGrid *grid = nullptr;

    // Dereferences without a check, which relies on init having stopped when the fixture has no
    // query.
    TFDQuery &q() { return *fx->query; }
    // The result is in viewport coordinates, so mouse events using it go to grid->viewport(). The
    // row must already be fetched, or the index is invalid and there is no cell to aim at.
    QPoint cellCentre(int row, int column)
    {
        return grid->visualRect(grid->gridModel()->index(row, column)).center();
    }
    // Demands that the whole cell in column 0 fits in the viewport; a row cut off at the bottom
    // edge counts as not visible.
    bool rowVisible(int row)
    {
        const QRect r = grid->visualRect(grid->gridModel()->index(row, 0));
        return r.isValid() && grid->viewport()->rect().contains(r);
    }

private slots:
    void init()
    {
        fx = std::make_unique<ViewerFixture>();
        // A failed QVERIFY inside the fixture's constructor merely returns from that constructor,
        // leaving an object with a null query. Checking here stops init before q() dereferences
        // it.
        QVERIFY2(fx->query, "collection copy and connection");
        // The set is open before the grid is attached, so the grid has to pick up rows and
        // position from an already active query, not just from a later open.
        q().open();
        page = std::make_unique<QWidget>();
        page->resize(681, 490);
        grid = new TDBGrid(page.get());
        // The two designed columns take 410 + 220 = 630 of the 667 pixels, leaving 37 for the
        // indicator, the scroll bar and the frame.
        grid->setGeometry(3, 3, 667, 479);
        grid->setDataSource(&fx->source);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        grid->setFocus();
    }

    void cleanup()
    {
        // The grid goes first because it still refers to the data source inside fx; the fixture
        // then closes the query and disconnects.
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
        // Compares with the query's own value looked up by field name, so the check holds whatever
        // position CIM has in the select list.
        QCOMPARE(m->index(0, 0).data().toString(), q().value(0, q().fieldIndex("CIM")).toString());
        QCOMPARE(m->index(0, 1).data().toString(),
                 q().value(0, q().fieldIndex("DATUM")).toString());
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->indicator()->markedRow(), 0);
        QVERIFY(m->headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
        QVERIFY(grid->toolTip().isEmpty());
        QVERIFY(m->index(0, 0).data(Qt::ToolTipRole).isNull());
    }

    void emptyDateNoteShowsEmptyCell()
    {
        const int row = fx->rowWhere(QStringLiteral("DATUM = ''"));
        // Guards the next check: a row outside the first block would give an invalid index, whose
        // data also converts to an empty string, and the test would pass without looking at a
        // cell.
        QVERIFY(row < 50);
        QCOMPARE(grid->gridModel()->index(row, 1).data().toString(), QString());
    }

    void scrollingToTheEndFetchesTheNextBlock()
    {
        QScrollBar *bar = grid->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Retries because the fetch may complete through the event loop; 50 rows from the open
        // plus one block make 100.
        QTRY_COMPARE(grid->gridModel()->rowCount(), 100);
        QCOMPARE(q().fetchedCount(), 100);
        QCOMPARE(q().recNo(), 0); // scrolling alone moves nothing
        // From 100 rows, seven more fetches reach the end: 150, 200 and so on to 400, then the
        // last 6. The limit of 20 passes keeps a stalled fetch from looping forever, and the short
        // wait lets pending events run.
        for (int i = 0; i < 20 && grid->gridModel()->canFetchMore({}); ++i) {
            bar->setValue(bar->maximum());
            QTest::qWait(10);
        }
        QTRY_COMPARE(grid->gridModel()->rowCount(), 406);
        QVERIFY(!grid->gridModel()->canFetchMore({}));
    }

    void followsFarMoveAndReopenShowsTop()
    {
        // Jumping to the end needs the whole set, so the row count goes from 50 to 406 at once.
        // The plain QCOMPAREs also require the grid to follow synchronously, before control
        // returns to the event loop.
        q().last();
        QCOMPARE(grid->gridModel()->rowCount(), 406);
        QCOMPARE(grid->currentIndex().row(), 405);
        QCOMPARE(grid->indicator()->markedRow(), 405);
        QVERIFY(rowVisible(405));

        q().moveTo(120);
        QCOMPARE(grid->currentIndex().row(), 120);
        QVERIFY(rowVisible(120));

        // Reopening must drop the 406 loaded rows and the old position: the grid is back to one
        // block, with row 0 current and scrolled to the top.
        fx->reopen(QStringLiteral("Select * from tbl_Data"));
        QCOMPARE(grid->gridModel()->rowCount(), 50);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->indicator()->markedRow(), 0);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
    }

    void emptyAndClosedSetShowNoRows()
    {
        fx->reopen(QStringLiteral("Select * from tbl_Data where CIM like '%qqqq%'"));
        QCOMPARE(grid->gridModel()->rowCount(), 0);
        QCOMPARE(grid->indicator()->markedRow(), -1);
        // Down on an empty set must not append a blank row, as an editable grid could.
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
        titles->moveSection(1, 0); // "Készült" first
        // Two reopenings, through a filtered set and back to the full one, so the layout has to
        // outlive both a close and a change of result.
        fx->reopen(QStringLiteral("Select * from tbl_Data where CIM like '%A%'"));
        fx->reopen(QStringLiteral("Select * from tbl_Data"));
        // Sizes are asked for by logical index, so the moved columns keep their numbers: 0 is
        // still the 300-pixel one although it now stands second.
        QCOMPARE(titles->sectionSize(0), 300);
        QCOMPARE(titles->sectionSize(1), 150);
        QCOMPARE(titles->visualIndex(1), 0);
        QCOMPARE(titles->logicalIndex(0), 1);
        // A fresh grid starts from the designed widths.
        TDBGrid fresh;
        // This grid has no data source, so the widths must come from the grid itself, and the 300
        // and 150 set above must not be shared between instances.
        QCOMPARE(fresh.titles()->sectionSize(0), 410);
        QCOMPARE(fresh.titles()->sectionSize(1), 220);
    }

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
        // Created after moveTo so that the setup move is not counted; any signal from here on
        // comes from the keys.
        QSignalSpy moves(&q(), &TFDQuery::recordChanged);
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(grid, QStringLiteral("cim 1"));
        QCOMPARE(moves.count(), 0);
        QCOMPARE(grid->currentIndex(), before);
        QCOMPARE(grid->gridModel()->rowCount(), 50);
        QCOMPARE(grid->gridModel()->index(3, 0).data().toString(), title);
        QVERIFY(grid->findChildren<QLineEdit *>().isEmpty()); // no editor opened
        QVERIFY(grid->hasFocus());
    }

    void downOnLastRowAddsNoRow()
    {
        q().last();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->gridModel()->rowCount(), 406);
        // Records count from 0, so 405 is the last of 406; Down must leave the query there with
        // eof set.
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
        // The page size depends on font and style, so it cannot be written into the table; -1 is
        // replaced at run time.
        QTest::addColumn<int>("row"); // -1: one page below the start
        QTest::addColumn<int>("column");
        QTest::newRow("Down") << 0 << 0 << int(Qt::Key_Down) << 0 << 1 << 0;
        QTest::newRow("Up") << 5 << 1 << int(Qt::Key_Up) << 0 << 4 << 1;
        QTest::newRow("Up on first") << 0 << 0 << int(Qt::Key_Up) << 0 << 0 << 0;
        QTest::newRow("PageDown") << 0 << 0 << int(Qt::Key_PageDown) << 0 << -1 << 0;
        QTest::newRow("PageUp near top") << 3 << 0 << int(Qt::Key_PageUp) << 0 << 0 << 0;
        // The column is expected to stay at 1: with Ctrl, End changes the row, while plain End
        // further down changes the column.
        QTest::newRow("Ctrl+End") << 0 << 1 << int(Qt::Key_End) << int(Qt::ControlModifier) << 405
                                  << 1;
        QTest::newRow("Ctrl+Home")
            << 200 << 0 << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("Right") << 2 << 0 << int(Qt::Key_Right) << 0 << 2 << 1;
        QTest::newRow("Right at end") << 2 << 1 << int(Qt::Key_Right) << 0 << 2 << 1;
        QTest::newRow("Left") << 2 << 1 << int(Qt::Key_Left) << 0 << 2 << 0;
        QTest::newRow("End") << 2 << 0 << int(Qt::Key_End) << 0 << 2 << 1;
        QTest::newRow("Home") << 2 << 1 << int(Qt::Key_Home) << 0 << 2 << 0;
        QTest::newRow("Tab") << 2 << 0 << int(Qt::Key_Tab) << 0 << 2 << 1;
        // Tab walks cell by cell: from row 2, column 1 it goes on to row 3, column 0. The last and
        // first cells of the set are the limits, where Tab and Shift+Tab stay put.
        QTest::newRow("Tab wraps") << 2 << 1 << int(Qt::Key_Tab) << 0 << 3 << 0;
        QTest::newRow("Shift+Tab wraps")
            << 2 << 0 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << 1;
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
        // The move comes first because start rows such as 200 and 405 lie beyond the first block;
        // they must be fetched before index() can return a valid cell for setting the start
        // column.
        q().moveTo(startRow);
        grid->setCurrentIndex(grid->gridModel()->index(startRow, startColumn));
        // Read before the key is sent, while the start position is still showing. With 20 visible
        // rows, for example, PageDown from row 0 would be expected to land on row 20.
        if (row < 0)
            row = startRow + grid->visibleRowCount();
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(q().recNo(), row);
        QCOMPARE(grid->currentIndex().row(), row);
        QCOMPARE(grid->currentIndex().column(), column);
        QVERIFY(rowVisible(row));
        QVERIFY(grid->hasFocus());
    }

    void columnKeysFollowTheVisualOrder()
    {
        grid->titles()->moveSection(1, 0); // "Készült" left of "Cím"
        // Logical column 1 is now leftmost, so Right must lead to logical 0 and Home back to
        // logical 1. Stepping by logical number would fail both checks.
        grid->setCurrentIndex(grid->gridModel()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 0);
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(grid->currentIndex().column(), 1);
    }

    void wheelMovesTheCurrentRow()
    {
        const QPoint at = cellCentre(2, 0);
        // Qt reports 120 units per wheel notch, negative towards the user. So -240 is two notches,
        // from row 0 to row 2, and the +120 below goes back one, to row 1.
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
        // Press and release are sent separately so that the pressed state can be seen in between;
        // x = 100 lies within the 410 pixels of the first title.
        QTest::mousePress(titles, Qt::LeftButton, {}, onTitle);
        QCOMPARE(grid->titles()->pressedSection(), 0);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, onTitle);
        QCOMPARE(grid->titles()->pressedSection(), -1);
        QCOMPARE(grid->gridModel()->index(0, 0).data().toString(), first);
        QCOMPARE(q().recNo(), 4);
        QCOMPARE(grid->titles()->visualIndex(0), 0);

        // x = 500 falls in the second title, which spans 410 to 629.
        QTest::mouseMove(titles, QPoint(500, titles->height() / 2));
        QTRY_COMPARE(grid->titles()->hoveredSection(), 1);
    }

    void indicatorClickMovesToThatRow()
    {
        QWidget *indicator = grid->indicator()->viewport();
        // The indicator's rows line up with the grid's, so the y of a cell in row 6 serves for the
        // indicator as well.
        const QPoint at(indicator->width() / 2, cellCentre(6, 0).y());
        QTest::mouseClick(indicator, Qt::LeftButton, {}, at);
        QCOMPARE(q().recNo(), 6);
        QCOMPARE(grid->indicator()->markedRow(), 6);
    }

    void focusedCellHighlightedOnlyWithFocus()
    {
        page->activateWindow();
        // A widget has keyboard focus only while its window is active, so the highlight cannot be
        // tested before activation.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        grid->setCurrentIndex(grid->gridModel()->index(1, 1));
        const QColor highlight = grid->palette().color(QPalette::Highlight);
        const QColor base = grid->palette().color(QPalette::Base);
        auto pixelAt = [&](int row, int column) {
            const QRect r = grid->visualRect(grid->gridModel()->index(row, column));
            const QImage shot = grid->viewport()->grab().toImage();
            // Samples three pixels inside the bottom right corner, assuming no text or frame is
            // painted there. Widget and image coordinates agree at a device pixel ratio of 1.
            return QColor(shot.pixel(r.right() - 3, r.bottom() - 3));
        };
        QTRY_COMPARE(pixelAt(1, 1), highlight);
        QCOMPARE(pixelAt(1, 0), base); // the cell, not the row
        grid->clearFocus();
        QTRY_COMPARE(pixelAt(1, 1), base);
        QCOMPARE(grid->indicator()->markedRow(), 1); // the mark stays
    }

    void doubleClickAnywhereButScrollBars_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row"); // current row afterwards
        QTest::addColumn<int>("opens");
        // Only this case changes the record, from the starting row 1 to the clicked row 2; the
        // other places must leave it at 1.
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
            // One pixel inside the right edge is where a header takes hold of a column for
            // resizing, and a double click there would normally fit the width to the contents.
            at = QPoint(width0 - 1, target->height() / 2);
        } else if (where == QLatin1String("indicator")) {
            target = grid->indicator()->viewport();
            // Aimed at the row that is already current, since a click on the indicator moves to
            // the row beside it.
            at = QPoint(target->width() / 2, cellCentre(1, 0).y());
        } else if (where == QLatin1String("below")) {
            target = grid->viewport();
            at = QPoint(100, target->height() - 10);
            // Makes sure the point really is empty space; with too many rows it would hit a cell
            // and test the wrong thing.
            QVERIFY(!grid->indexAt(at).isValid());
        } else if (where == QLatin1String("corner")) {
            // The corner has no accessor here, so it is looked up by type among the direct
            // children, and the count check ensures the match is unambiguous.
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
        // Listening starts before the single click, so a grid that opened on that click too would
        // count 2 and fail.
        QSignalSpy spy(grid, &TDBGrid::dblClick);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(spy.count(), opens);
        QCOMPARE(q().recNo(), row);
        QCOMPARE(grid->titles()->sectionSize(0), width0); // no fit-to-contents
        // The right button never opens.
        QTest::mouseDClick(target, Qt::RightButton, {}, at);
        // The spy keeps its earlier count, so an unchanged number means the right button added
        // nothing.
        QCOMPARE(spy.count(), opens);
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
