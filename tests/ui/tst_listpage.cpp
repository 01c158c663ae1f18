// The poem list page in the main window with the viewer beside it: the
// double click and Enter, the viewer following and moving the current row,
// what a screen reader hears of both, and the grid's column layout across
// searches.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "Announcer.h"
#include "Hint.h"
#include "SearchStatement.h"
#include "StartedForms.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "TDBNavigator.h"
#include "TFDQuery.h"

class TestListPage : public QObject
{
    Q_OBJECT

private:
    RecordedEffects effects;
    std::unique_ptr<StartedForms> started;
    TForm1 *form1 = nullptr;
    TForm2 *form2 = nullptr;

    TFDQuery &q() { return *form1->FDQuery1; }
    TDBGrid *grid() { return form1->DBGrid1; }
    QPoint cellCentre(int row, int column)
    {
        return grid()->visualRect(grid()->gridModel()->index(row, column)).center();
    }

    // What the viewer shows while it is open.
    struct Seen
    {
        bool modal = false;
        QString title;
        QString text;
        bool fotoEnabled = true;
        bool felolvasEnabled = true;
        QString navigator;
    };

    // Double clicks at `at` in `target`; `inside` runs in the viewer's loop,
    // after which the viewer is closed.
    Seen doubleClick(QWidget *target, QPoint at, const std::function<void()> &inside = {})
    {
        return open(
            [&] {
                // The first press is an ordinary click, as in a real double click.
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            },
            inside);
    }

    // Does what `opening` does; `inside` runs in the viewer's loop if it
    // opens, after which the viewer is closed.
    Seen open(const std::function<void()> &opening, const std::function<void()> &inside = {})
    {
        Seen seen;
        QTimer::singleShot(0, form2, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen.modal = modal == form2;
            seen.title = form2->Label1->text();
            seen.text = form2->Memo1->toPlainText();
            seen.fotoEnabled = form2->BitBtn1->isEnabled();
            seen.felolvasEnabled = form2->BitBtn2->isEnabled();
            for (int i = 0; i < 4; ++i)
                seen.navigator += form2->DBNavigator1->button(TDBNavigator::Button(i))->isEnabled()
                                      ? '1'
                                      : '0';
            if (inside)
                inside();
            if (modal)
                modal->close();
        });
        opening();
        return seen;
    }

private slots:
    void init()
    {
        effects = RecordedEffects();
        started = std::make_unique<StartedForms>(effects);
        form1 = started->form1.get();
        form2 = started->form2;
        QCOMPARE(form1->PageControl1->currentWidget(), form1->TabSheet1);
    }

    void cleanup()
    {
        // Destroying the window closes the query and the connection without
        // the exit question.
        form1 = nullptr;
        form2 = nullptr;
        started.reset();
    }

    void gridOnTheListPage()
    {
        QCOMPARE(grid()->parentWidget(), form1->TabSheet1);
        QCOMPARE(grid()->geometry(), QRect(3, 3, 667, 479));
        QCOMPARE(
            hint::of(grid()),
            QStringLiteral("Dupla klikk: megtekintés.|Dupla klikk: aktuális tétel megtekintése."));
        QVERIFY(grid()->toolTip().isEmpty());
        QCOMPARE(grid()->gridModel()->rowCount(), 50);
        QCOMPARE(q().recNo(), 0);
    }

    void doubleClickOpensTheViewer_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row"); // the row the viewer opens on
        QTest::newRow("data row") << "cell" << 4;
        QTest::newRow("title row") << "title" << 2;
        QTest::newRow("below the last row") << "below" << 2;
        QTest::newRow("indicator of current row") << "indicator" << 2;
        // The keyboard's way to the viewer, on the current row.
        QTest::newRow("Return key") << "Return" << 2;
        QTest::newRow("keypad Enter") << "Enter" << 2;
    }

    void doubleClickOpensTheViewer()
    {
        QFETCH(QString, where);
        QFETCH(int, row);
        // A search with few hits leaves empty space below the rows.
        statements::swap(q(), QStringLiteral("Select * from tbl_Data where AZ < 3190"));
        q().moveTo(2);
        QWidget *target = grid()->viewport();
        QPoint at = cellCentre(4, 0);
        if (where == QLatin1String("title")) {
            target = grid()->titles()->viewport();
            at = QPoint(50, target->height() / 2);
        } else if (where == QLatin1String("below")) {
            at = QPoint(50, target->height() - 5);
        } else if (where == QLatin1String("indicator")) {
            target = grid()->indicator()->viewport();
            at = QPoint(target->width() / 2, cellCentre(2, 0).y());
        }
        const QString title = q().value(row, q().fieldIndex("CIM")).toString();
        // Whatever enabled them before, every opening shows them disabled.
        for (int opening = 0; opening < 2; ++opening) {
            form2->BitBtn1->setEnabled(true);
            form2->BitBtn2->setEnabled(true);
            const Seen seen =
                where == QLatin1String("Return") || where == QLatin1String("Enter") ? open([&] {
                    grid()->setFocus();
                    QTest::keyClick(
                        grid(), where == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter,
                        where == QLatin1String("Enter") ? Qt::KeypadModifier : Qt::NoModifier);
                })
                                                                                    : doubleClick(
                                                                                        target, at);
            QVERIFY(seen.modal);
            QCOMPARE(seen.title, title);
            QVERIFY(!seen.fotoEnabled);
            QVERIFY(!seen.felolvasEnabled);
            QVERIFY(form2->isHidden());
            QCOMPARE(q().recNo(), row);
            QCOMPARE(grid()->currentIndex().row(), row);
        }
    }

    void emptyResultSetStillOpensTheViewer()
    {
        statements::swap(q(), statements::search(QStringLiteral("qqqqzzzz")));
        QCOMPARE(grid()->gridModel()->rowCount(), 0);
        const Seen seen = doubleClick(grid()->viewport(), QPoint(100, 100));
        QVERIFY(seen.modal);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.text, QString());
        QCOMPARE(seen.navigator, QStringLiteral("0000"));
        QCOMPARE(grid()->gridModel()->rowCount(), 0);
    }

    // A navigator press by keyboard in the viewer opened from the list: the
    // poem it moved to is told, and the list follows.
    void navigatorPressTellsThePoem()
    {
        QString told;
        const QString fifth = q().value(4, q().fieldIndex("CIM")).toString();
        const QString date = q().value(4, q().fieldIndex("DATUM")).toString();
        q().moveTo(3);
        open([&] { QTest::keyClick(grid(), Qt::Key_Return); },
             [&] {
                 QToolButton *next = form2->DBNavigator1->button(TDBNavigator::Next);
                 next->setFocus();
                 QTest::keyClick(next, Qt::Key_Space);
                 told = form2->findChild<Announcer *>()->lastText();
             });
        QCOMPARE(told, QStringList({fifth, date}).join(' ').trimmed());
        QCOMPARE(grid()->currentIndex().row(), 4);
    }

    // The main window's close request while the viewer is open (a
    // compositor that lets the user activate the main window): no question
    // beside the viewer; the viewer closes, and the program goes on.
    void closeRequestWhileTheViewerIsOpen()
    {
        bool openAfter = true;
        bool mainClosed = true;
        q().moveTo(2);
        QTimer::singleShot(0, form2, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal != form2) {
                if (modal)
                    modal->close();
                return;
            }
            mainClosed = form1->close();
            QCoreApplication::processEvents();
            openAfter = form2->isVisible();
            form2->close();
        });
        QTest::keyClick(grid(), Qt::Key_Return);
        QVERIFY(!openAfter);
        QVERIFY(!mainClosed);
        QCOMPARE(effects.questions, 0);
        QVERIFY(form1->isVisible());
        QCOMPARE(q().recNo(), 2);
        QVERIFY(q().active());
        // With the viewer closed, the request asks as ever.
        form1->close();
        QCOMPARE(effects.questions, 1);
    }

    void gridFollowsTheNavigatorAndStaysWhereItStopped()
    {
        int rowWhileOpen = -1;
        bool lastVisibleWhileOpen = false;
        const Seen seen = doubleClick(grid()->viewport(), cellCentre(0, 0), [&] {
            QTest::mouseClick(form2->DBNavigator1->button(TDBNavigator::Next), Qt::LeftButton);
            QTest::mouseClick(form2->DBNavigator1->button(TDBNavigator::Next), Qt::LeftButton);
            rowWhileOpen = grid()->currentIndex().row();
            QTest::mouseClick(form2->DBNavigator1->button(TDBNavigator::Last), Qt::LeftButton);
            const QRect r = grid()->visualRect(grid()->currentIndex());
            lastVisibleWhileOpen = grid()->viewport()->rect().contains(r);
        });
        QCOMPARE(seen.navigator, QStringLiteral("0011")); // the first row, just opened
        QCOMPARE(rowWhileOpen, 2);
        QVERIFY(lastVisibleWhileOpen);
        QCOMPARE(q().recNo(), 405);
        QCOMPARE(grid()->gridModel()->rowCount(), 406);
        QCOMPARE(grid()->currentIndex().row(), 405);
        QCOMPARE(grid()->indicator()->markedRow(), 405);
        const QRect r = grid()->visualRect(grid()->currentIndex());
        QVERIFY(grid()->viewport()->rect().contains(r));
        QCOMPARE(grid()->verticalScrollBar()->value(), grid()->verticalScrollBar()->maximum());
    }

    void columnLayoutSurvivesSearchAndReset()
    {
        TDBGridTitles *titles = grid()->titles();
        titles->resizeSection(0, 333);
        titles->moveSection(0, 1);
        form1->Edit1->setText(QStringLiteral("A"));
        form1->BitBtn1Click(); // search
        QVERIFY(q().active());
        QCOMPARE(titles->sectionSize(0), 333);
        QCOMPARE(titles->sectionSize(1), 220);
        QCOMPARE(titles->visualIndex(0), 1);
        form1->BitBtn2Click(); // reset to all poems
        QCOMPARE(grid()->gridModel()->rowCount(), 50);
        QCOMPARE(titles->sectionSize(0), 333);
        QCOMPARE(titles->visualIndex(0), 1);
        QCOMPARE(grid()->currentIndex().row(), 0);
    }
};

QTEST_MAIN(TestListPage)
#include "tst_listpage.moc"
