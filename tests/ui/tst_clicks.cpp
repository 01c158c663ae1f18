// Which control a press belongs to on the started main window: the second
// press of a double click whose first press went to another control, and
// presses made while a search holds the thread. The presses go through Qt's
// own window-system path with their timestamps, so Qt itself pairs them into
// double clicks and picks the widget under them, as it does for X11 input.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <memory>

#include <sqlite3.h>

#include "StartedForms.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "TFDQuery.h"
#include "TLabel.h"

namespace {

// Counts the showings of a window and closes it again from its own loop.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    ~ShowCounter() override { m_window->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            ++shown;
            QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
};

// Holds the connection inside the next statement step for `pause`, once:
// a search made slow on purpose.
struct SlowStatement
{
    explicit SlowStatement(sqlite3 *database, int pauseMs) : db(database), pause(pauseMs)
    {
        sqlite3_progress_handler(db, 100, &SlowStatement::step, this);
    }
    ~SlowStatement() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }

    static int step(void *self)
    {
        auto *slow = static_cast<SlowStatement *>(self);
        if (!slow->paused) {
            slow->paused = true;
            QThread::msleep(slow->pause);
        }
        return 0;
    }

    sqlite3 *db;
    unsigned long pause;
    bool paused = false;
};

} // namespace

class ClickTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_effects = RecordedEffects();
        m_forms = std::make_unique<StartedForms>(m_effects);
        // Past anything Qt Test has stamped so far, going on with real time.
        m_base = quint64(QTest::lastMouseTimestamp) + 100000;
        m_clock.start();
        // Pairs stay pairs however slow the machine: the tests decide, by the
        // stamps, which presses came while the program was busy.
        m_doubleClickInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(3600 * 1000);
    }

    void cleanup()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_doubleClickInterval);
        QTest::lastMouseTimestamp = int(now() + 1000);
        m_forms.reset();
    }

    // First press on a search button (which runs the search and brings the
    // list to the front), second press on the same spot, now the grid:
    // Qt pairs them, but the first went to another control.
    void secondPressOnTheListAfterAButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("start button") << 1;
        QTest::newRow("reset button") << 2;
    }

    void secondPressOnTheListAfterAButton()
    {
        QFETCH(int, button);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        TBitBtn *target = button == 1 ? f.BitBtn1 : f.BitBtn2;
        const QPoint at = target->mapTo(&f, target->rect().center());
        ShowCounter viewer(m_forms->form2);

        click(at);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(f.FDQuery1->recNo(), 0);
        // Pressed again once the search has finished (a fast search and an
        // ordinary double click).
        click(at, afterwards());

        QCOMPARE(viewer.shown, 0);
        // An ordinary press on the grid: the row under it became current.
        const QPoint inGrid = f.DBGrid1->viewport()->mapFrom(&f, at);
        const int row = f.DBGrid1->rowAt(inGrid.y());
        QVERIFY(row > 0);
        QCOMPARE(f.FDQuery1->recNo(), row);
    }

    // Both presses inside the grid's area make a double click, also across
    // its title row and cells, which are one window in a classic Windows grid.
    void pairsInsideTheGrid_data()
    {
        QTest::addColumn<bool>("fromTitle");
        QTest::newRow("cell, cell") << false;
        QTest::newRow("title, cell") << true;
    }

    void pairsInsideTheGrid()
    {
        QFETCH(bool, fromTitle);
        TForm1 &f = *m_forms->form1;
        TDBGrid *grid = f.DBGrid1;
        const QRect cell = grid->visualRect(grid->gridModel()->index(0, 0));
        const QPoint second = grid->viewport()->mapTo(&f, cell.center()
                                                              - QPoint(0, cell.height() / 2 - 1));
        QPoint first = second;
        if (fromTitle) {
            QWidget *titles = grid->titles()->viewport();
            first.setY(titles->mapTo(&f, QPoint(0, titles->height() - 1)).y());
        }
        ShowCounter viewer(m_forms->form2);

        click(first);
        click(second);

        QCOMPARE(viewer.shown, 1);
        QCOMPARE(f.FDQuery1->recNo(), 0);
    }

    // A link takes the second press of a pair whose first press went
    // elsewhere as a press of its own: a click, so the link opens.
    void linkAfterAPressElsewhere()
    {
        TForm1 &f = *m_forms->form1;
        f.selectPage(2);
        QTest::mouseClick(f.Label1, Qt::LeftButton);
        const QPoint on(f.Label6->width() / 2, 10);
        QTest::mouseDClick(f.Label6, Qt::LeftButton, {}, on);
        QTest::mouseRelease(f.Label6, Qt::LeftButton, {}, on);
        QCOMPARE(m_effects.opened.size(), 1);

        // A true pair on the link asks once.
        m_effects.opened.clear();
        QTest::mouseClick(f.Label6, Qt::LeftButton, {}, on);
        QTest::mouseDClick(f.Label6, Qt::LeftButton, {}, on);
        QTest::mouseRelease(f.Label6, Qt::LeftButton, {}, on);
        QCOMPARE(m_effects.opened.size(), 1);
    }

    // A click on the start button while a search holds the thread (the
    // statement paused for 300 ms); Qt reads the second click only when the
    // search has finished and the list is in front.
    void clickWhileSearching_data()
    {
        QTest::addColumn<int>("second");      // 1 start, 2 reset button
        QTest::addColumn<bool>("duringBusy"); // stamped while busy, or after
        QTest::addColumn<int>("opens");       // result sets opened
        QTest::newRow("start button again: a new search") << 1 << true << 2;
        QTest::newRow("reset button: a reset") << 2 << true << 2;
        QTest::newRow("after the search: the list") << 1 << false << 1;
    }

    void clickWhileSearching()
    {
        QFETCH(int, second);
        QFETCH(bool, duringBusy);
        QFETCH(int, opens);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(QStringLiteral("méh"));
        const QPoint start = f.BitBtn1->mapTo(&f, f.BitBtn1->rect().center());
        TBitBtn *other = second == 1 ? f.BitBtn1 : f.BitBtn2;
        const QPoint at = other->mapTo(&f, other->rect().center());
        int opened = 0;
        const QObject listening; // disconnects when the test ends
        connect(f.FDQuery1, &TFDQuery::activeChanged, &listening, [&](bool active) {
            if (active)
                ++opened;
        });
        ShowCounter viewer(m_forms->form2);

        quint64 released = 0;
        {
            SlowStatement slow(f.FDConnection1.handle(), 300);
            released = click(start);
            QVERIFY(slow.paused);
        }
        QVERIFY(now() >= released + 300);
        // Stamped 50 ms after the first release, while the statement was
        // held, and read now; or made after the search.
        click(at, duringBusy ? released + 50 : afterwards());

        QCOMPARE(opened, opens);
        QCOMPARE(viewer.shown, 0);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        if (duringBusy) {
            QCOMPARE(f.FDQuery1->recNo(), 0);
            QCOMPARE(f.Label12->text(), second == 1 ? QStringLiteral("23") : QStringLiteral("406"));
            QCOMPARE(f.Edit1->text(), second == 1 ? QStringLiteral("méh") : QString());
        } else {
            const QPoint inGrid = f.DBGrid1->viewport()->mapFrom(&f, at);
            QCOMPARE(f.FDQuery1->recNo(), f.DBGrid1->rowAt(inGrid.y()));
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // Two clicks made during a slow search, start and then reset: the first
    // runs a second search when it is read, and the one after it still goes
    // to what the screen showed while it was made, the reset button.
    void twoClicksWhileSearching()
    {
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(QStringLiteral("méh"));
        const QPoint start = f.BitBtn1->mapTo(&f, f.BitBtn1->rect().center());
        const QPoint reset = f.BitBtn2->mapTo(&f, f.BitBtn2->rect().center());
        int opened = 0;
        const QObject listening; // disconnects when the test ends
        connect(f.FDQuery1, &TFDQuery::activeChanged, &listening, [&](bool active) {
            if (active)
                ++opened;
        });

        quint64 released = 0;
        {
            SlowStatement slow(f.FDConnection1.handle(), 300);
            released = click(start);
            QVERIFY(slow.paused);
        }
        click(start, released + 50);
        click(reset, released + 100);

        QCOMPARE(opened, 3);
        QCOMPARE(f.FDQuery1->recNo(), 0);
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        QCOMPARE(f.Edit1->text(), QString());
        QCOMPARE(f.PageControl1->currentIndex(), 0);
    }

private:
    // The window system's clock: milliseconds that go on with real time.
    quint64 now() const { return m_base + quint64(m_clock.elapsed()); }

    // A stamp that comes after all that has happened, by more than the two
    // clocks' resolution.
    quint64 afterwards() const
    {
        QTest::qSleep(3);
        return now();
    }

    // A left click at `at` (window coordinates) through the window system.
    // Made now, or read now but made at `stamp` (press, and release 10 ms
    // later), as input queued while the program was busy. Returns the
    // release's stamp.
    quint64 click(QPoint at, quint64 stamp = 0)
    {
        QWindow *window = m_forms->form1->windowHandle();
        const QPointF global = window->mapToGlobal(at);
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, int(stamp ? stamp : now()));
        const quint64 released = stamp ? stamp + 10 : now();
        qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, int(released));
        return released;
    }

    RecordedEffects m_effects;
    std::unique_ptr<StartedForms> m_forms;
    quint64 m_base = 0;
    QElapsedTimer m_clock;
    int m_doubleClickInterval = 0;
};

QTEST_MAIN(ClickTest)
#include "tst_clicks.moc"
