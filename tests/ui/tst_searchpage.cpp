// The search page on the started main window: the start and reset buttons,
// what they leave behind, the wait cursor and the error path.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "HintTracker.h"
#include "SearchStatement.h"
#include "SqlWaitCursor.h"
#include "StartedForms.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "TDBGridModel.h"
#include "TFDQuery.h"

namespace {

// Tells whether the pointer is the SQL-wait one by comparing its picture, pixel by pixel, with the
// image in the program's resources. waitCursorDuringSwap calls it at every notification with the
// override cursor of that moment.
bool isSqlWaitCursor(const QCursor *cursor)
{
    // QApplication::overrideCursor() is null while no override is set, so the default pointer
    // counts as "not waiting".
    if (!cursor)
        return false;
    // Both sides are brought to ARGB32 because QImage finds images of different formats unequal
    // even when they look the same.
    const QImage expected =
        QImage(QStringLiteral(":/cursors/sqlwait.png")).convertToFormat(QImage::Format_ARGB32);
    // Two null images compare equal. Without this check a resource that fails to load would match
    // a cursor that has no pixmap, such as a standard shape.
    return !expected.isNull()
           && cursor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

} // namespace

// Each test drives real widgets with clicks and keys, then reads the outcome from the labels, the
// grid, the query and the recorded reports. init() builds new forms for each test and each data
// row, so no row sees the phrase, count or page another one left.
class SearchPageTest : public QObject
{
    Q_OBJECT

    // What the general error report was given, and the pointer at that moment.
    struct Report
    {
        QString text;
        bool overrideCursor;
    };
    // Stands in for the program's error box and notes the pointer at the moment of the call. That
    // has to be sampled here: once the click has returned, the pointer is back either way, and the
    // order of report and restore could no longer be told.
    class ReportRecorder : public RecordedEffects
    {
    public:
        void showErrorReport(const QString &text) override
        {
            RecordedEffects::showErrorReport(text);
            seen.push_back({text, QApplication::overrideCursor() != nullptr});
        }
        std::vector<Report> seen;
    };

private slots:
    void init()
    {
        // The new recorder empties `seen` before the forms are built on it, so a report made
        // during start-up is kept and fails the tests that expect none.
        m_effects = ReportRecorder();
        m_forms = std::make_unique<StartedForms>(m_effects);
    }

    void cleanup()
    {
        // The forms go first, so that a pointer set while they close is also undone. Override
        // cursors form a stack, hence the loop: one left by a failed test would break the next
        // row's check that none is set.
        m_forms.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void startUpLeavesThePageReady()
    {
        TForm1 &f = *m_forms->form1;
        QCOMPARE(f.Edit1->text(), QString());
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        // Tab order of the page, and Enter in the box must not reach a button.
        QVERIFY(!f.BitBtn1->isDefault() && !f.BitBtn1->autoDefault());
        QVERIFY(!f.BitBtn2->isDefault() && !f.BitBtn2->autoDefault());
        QVERIFY(f.BitBtn1->glyph().has_value());
        QVERIFY(f.BitBtn2->glyph().has_value());
        // The page must be in front first, as a widget on a hidden page does not get the focus.
        f.selectPage(1);
        f.Edit1->setFocus();
        QTRY_VERIFY(f.Edit1->hasFocus());
        QTest::keyClick(f.Edit1, Qt::Key_Tab);
        QVERIFY(f.BitBtn1->hasFocus());
        QTest::keyClick(f.BitBtn1, Qt::Key_Tab);
        QVERIFY(f.BitBtn2->hasFocus());
        QCOMPARE(f.Panel1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.Panel2->focusPolicy(), Qt::NoFocus);
    }

    void boldControlsReadyWhenThePageFirstShows()
    {
        // The bold font and the labels' sizes come with the page's first
        // show; shown, the page must look as if they had been there all along.
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        QVERIFY(f.TabSheet2->isVisible());
        for (QWidget *w :
             std::initializer_list<QWidget *>{f.Edit1, f.Label10, f.Label11, f.Label12}) {
            QVERIFY2(w->font().bold() && w->font().pixelSize() == 11, qPrintable(w->objectName()));
            if (auto *label = qobject_cast<QLabel *>(w)) {
                const QFontMetrics metrics(label->font());
                // A label narrower than its text's advance would cut the text, so this fails if
                // the size was still computed with another font.
                QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()),
                         qPrintable(label->objectName()));
                QCOMPARE(label->height(), label->sizeHint().height());
            }
        }
        // QRect::right() is left + width - 1, so 616 is the last column inside the label and 617
        // the first one outside.
        QCOMPARE(f.Label12->geometry().right(), 616); // the box reaches the rules' right edge
    }

    void startButtonSearches_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("hits");
        // An empty phrase leaves just the two "%" of the pattern, which match any text, so the
        // count equals that of the full list.
        QTest::newRow("empty phrase") << QString() << 406;
        QTest::newRow("no match") << QStringLiteral("xq nincs ilyen qx") << 0;
        QTest::newRow("méh") << QStringLiteral("méh") << 23;
        // The quote must reach the database as plain text: no hit and, as startButtonSearches
        // checks, no error report from a broken statement.
        QTest::newRow("single quote") << QStringLiteral("'") << 0;
    }

    void startButtonSearches()
    {
        QFETCH(QString, phrase);
        QFETCH(int, hits);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(phrase);

        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);

        QVERIFY(m_effects.seen.empty());
        QCOMPARE(f.Label12->text(), QString::number(hits));
        // The number is shown whole, not cut at the layout's 7 px.
        QVERIFY(f.Label12->width()
                >= f.Label12->fontMetrics().horizontalAdvance(f.Label12->text()));
        QCOMPARE(f.FDQuery1->sql(), statements::search(phrase));
        // The model holds only the rows fetched so far, so a large result shows one block while
        // the label tells the full count. With no hits qMin gives 0.
        QCOMPARE(f.DBGrid1->gridModel()->rowCount(), qMin(hits, TFDQuery::FetchBlock));
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.DBGrid1));
        QVERIFY(!QApplication::overrideCursor());

        // Back on the search page the phrase and the count are still there.
        f.selectPage(1);
        QCOMPARE(f.Edit1->text(), phrase);
        QCOMPARE(f.Label12->text(), QString::number(hits));
        // A screen reader hears the count with the phrase box, after the phrase.
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Edit1)->text(QAccessible::Description),
                 QStringLiteral("Keresés eredménye /találat/: %1").arg(hits));
    }

    void resetBringsBackAllPoems()
    {
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(QStringLiteral("méh"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.Label12->text(), QStringLiteral("23"));
        // Leaves the first row, so that recNo() 0 after the reset shows that the query was
        // repositioned and did not just stay where it was.
        f.FDQuery1->next();
        f.FDQuery1->next();

        f.selectPage(1);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);

        QVERIFY(m_effects.seen.empty());
        QCOMPARE(f.Edit1->text(), QString());
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Edit1)->text(QAccessible::Description),
                 QStringLiteral("Keresés eredménye /találat/: 406"));
        QCOMPARE(f.FDQuery1->sql(), statements::listAll());
        QCOMPARE(f.FDQuery1->recNo(), 0);
        QCOMPARE(f.FDQuery1->fieldByName(QStringLiteral("AZ")).toLongLong(), 3178);
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.DBGrid1));
        QVERIFY(!QApplication::overrideCursor());
    }

    void enterInPhraseBoxStartsNothing()
    {
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(QStringLiteral("méh"));
        f.Edit1->setFocus();
        QTRY_VERIFY(f.Edit1->hasFocus());
        int notifications = 0;
        const QObject listening; // disconnects when the test ends
        // A search closes and reopens the query, which would be counted here. `listening` is
        // declared after the counter and so destroyed before it: the lambda can't write to a
        // counter that is gone.
        connect(f.FDQuery1, &TFDQuery::activeChanged, &listening, [&] { ++notifications; });

        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QTest::keyClick(f.Edit1, Qt::Key_Enter, Qt::KeypadModifier);

        QCOMPARE(notifications, 0);
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        QCOMPARE(f.Edit1->text(), QStringLiteral("méh"));
    }

    void keysOnFocusedButton_data()
    {
        // Buttons are given as numbers because the data function runs before init(), when no forms
        // exist to point into.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::newRow("start, Space") << 1 << int(Qt::Key_Space);
        QTest::newRow("start, Return") << 1 << int(Qt::Key_Return);
        QTest::newRow("start, keypad Enter") << 1 << int(Qt::Key_Enter);
        QTest::newRow("reset, Space") << 2 << int(Qt::Key_Space);
        QTest::newRow("reset, Return") << 2 << int(Qt::Key_Return);
    }

    void keysOnFocusedButton()
    {
        QFETCH(int, button);
        QFETCH(int, key);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(QStringLiteral("méh"));
        TBitBtn *target = button == 1 ? f.BitBtn1 : f.BitBtn2;
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());

        QTest::keyClick(target, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QVERIFY(m_effects.seen.empty());
        // The label already reads 406 before the key, so for the reset rows the count proves
        // little. The emptied box and the change to page 0 show that the button acted.
        QCOMPARE(f.Label12->text(), button == 1 ? QStringLiteral("23") : QStringLiteral("406"));
        QCOMPARE(f.Edit1->text(), button == 1 ? QStringLiteral("méh") : QString());
        QCOMPARE(f.PageControl1->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.DBGrid1));
    }

    // SQLite refuses a LIKE pattern over 50,000 bytes; the phrase is wrapped
    // in two "%", so 49,999 bytes of phrase are one too many.
    void tooLongPhrase_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("fails");
        // 49,999 + 2 = 50,001 bytes, one over the limit.
        QTest::newRow("49,999 ASCII bytes") << QString(49999, QLatin1Char('a')) << true;
        // 24,999 "é" of two bytes each make 49,998, and the "a" makes 49,999. That is only 25,000
        // characters, so the row shows that the limit counts bytes.
        QTest::newRow("49,999 UTF-8 bytes")
            << QString(24999, QChar(0xE9)) + QLatin1Char('a') << true;
        // 49,998 + 2 = 50,000 bytes, exactly the limit, which SQLite still accepts.
        QTest::newRow("49,998 bytes") << QString(49998, QLatin1Char('a')) << false;
    }

    void tooLongPhrase()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, fails);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        // Pasted whole: the box has no length limit.
        QApplication::clipboard()->setText(phrase);
        // A QLineEdit cuts its text at 32,767 characters unless told otherwise. Comparing the text
        // before the click makes such a cut fail here and not as a puzzling search result.
        f.Edit1->clear();
        f.Edit1->paste();
        QCOMPARE(f.Edit1->text(), phrase);

        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);

        QVERIFY(!QApplication::overrideCursor());
        if (!fails) {
            QVERIFY(m_effects.seen.empty());
            QCOMPARE(f.Label12->text(), QStringLiteral("0"));
            QCOMPARE(f.PageControl1->currentIndex(), 0);
            return;
        }
        QCOMPARE(int(m_effects.seen.size()), 1);
        QCOMPARE(m_effects.seen[0].text, QStringLiteral("LIKE or GLOB pattern too complex"));
        QVERIFY2(!m_effects.seen[0].overrideCursor,
                 "the default pointer is back before the report");
        // The old result set was closed before the new one failed to open, so the grid is empty
        // while the label still shows the count from start-up.
        QVERIFY(!f.FDQuery1->active());
        QCOMPARE(f.DBGrid1->gridModel()->rowCount(), 0);
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        QCOMPARE(f.Edit1->text(), phrase);

        // A reset afterwards recovers everything.
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        // Still one: the reset added no report of its own.
        QCOMPARE(int(m_effects.seen.size()), 1);
        QCOMPARE(f.Label12->text(), QStringLiteral("406"));
        QCOMPARE(f.Edit1->text(), QString());
    }

    // A reset whose reopen fails skips emptying the box and the count.
    void failedResetKeepsThePhrase()
    {
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        // Searching first gives the box and the label values that a successful reset would change,
        // "méh" and 23 against empty and 406. Otherwise an untouched count could not be told from
        // a reset one.
        f.Edit1->setText(QStringLiteral("méh"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.Label12->text(), QStringLiteral("23"));
        f.selectPage(1);
        // With the query closed and the connection gone, the reset has nothing to reopen on and
        // must take the error path.
        f.FDQuery1->close();
        f.FDConnection1.disconnect();

        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);

        QCOMPARE(int(m_effects.seen.size()), 1);
        QVERIFY(!m_effects.seen[0].text.isEmpty());
        QVERIFY(!m_effects.seen[0].overrideCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.Edit1->text(), QStringLiteral("méh"));
        QCOMPARE(f.Label12->text(), QStringLiteral("23"));
        QCOMPARE(f.PageControl1->currentIndex(), 1);
        QVERIFY(!f.FDQuery1->active());
    }

    // Every notification of the swap (the close and the open) happens under
    // the SQL-wait cursor; afterwards the default pointer is back.
    void waitCursorDuringSwap_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("notifications");
        QTest::newRow("search") << 1 << QStringLiteral("méh") << 2;
        QTest::newRow("reset") << 2 << QStringLiteral("méh") << 2;
        // Only the close is notified, since the open fails: one notification in place of two.
        QTest::newRow("failing search") << 1 << QString(49999, QLatin1Char('x')) << 1;
    }

    void waitCursorDuringSwap()
    {
        QFETCH(int, button);
        QFETCH(QString, phrase);
        QFETCH(int, notifications);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        f.Edit1->setText(phrase);
        QList<bool> seen;
        const QObject listening; // disconnects when the test ends
        connect(f.FDQuery1, &TFDQuery::activeChanged, &listening,
                [&] { seen << isSqlWaitCursor(QApplication::overrideCursor()); });

        QTest::mouseClick(button == 1 ? f.BitBtn1 : f.BitBtn2, Qt::LeftButton);

        // Checks number and values at once. A successful search must give {true, true}; a
        // notification after the pointer's return would add a false, and a missing one would
        // shorten the list.
        QCOMPARE(seen, QList<bool>(notifications, true));
        QVERIFY(!QApplication::overrideCursor());
        const QCursor shape = SqlWaitCursor::shape();
        QCOMPARE(shape.pixmap().size(), QSize(32, 32));
        QCOMPARE(shape.hotSpot(), QPoint(15, 10));
    }

    // Only the two buttons carry a hint, the same one; nothing on the page
    // shows a tooltip.
    void hints_data()
    {
        // Controls are named by text, as the forms don't exist yet when the rows are made; hints()
        // looks the names up.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        const QString start = QStringLiteral("Keresés indítása !");
        QTest::newRow("start button") << QStringLiteral("BitBtn1") << start;
        QTest::newRow("reset button") << QStringLiteral("BitBtn2") << start;
        QTest::newRow("phrase box") << QStringLiteral("Edit1") << QString();
        QTest::newRow("phrase label") << QStringLiteral("Label10") << QString();
        QTest::newRow("result label") << QStringLiteral("Label11") << QString();
        QTest::newRow("hit label") << QStringLiteral("Label12") << QString();
        QTest::newRow("upper rule") << QStringLiteral("Panel1") << QString();
        QTest::newRow("lower rule") << QStringLiteral("Panel2") << QString();
        QTest::newRow("bare page") << QStringLiteral("TabSheet2") << QString();
    }

    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        TForm1 &f = *m_forms->form1;
        f.selectPage(1);
        const QHash<QString, QWidget *> controls{
            {QStringLiteral("BitBtn1"), f.BitBtn1},    {QStringLiteral("BitBtn2"), f.BitBtn2},
            {QStringLiteral("Edit1"), f.Edit1},        {QStringLiteral("Label10"), f.Label10},
            {QStringLiteral("Label11"), f.Label11},    {QStringLiteral("Label12"), f.Label12},
            {QStringLiteral("Panel1"), f.Panel1},      {QStringLiteral("Panel2"), f.Panel2},
            {QStringLiteral("TabSheet2"), f.TabSheet2}};
        QWidget *w = controls.value(control);
        // An unknown name gives a null pointer from the hash and stops the row here.
        QVERIFY(w);
        // A point of the control, or for the page one where no control lies.
        const QPoint local = w == f.TabSheet2 ? QPoint(20, 20) : w->rect().center();
        // hintAt() is asked with a screen position, so the point is mapped from the control's own
        // coordinates.
        QCOMPARE(HintTracker::hintAt(w->mapToGlobal(local)), hint);
        QCOMPARE(w->toolTip(), QString());
    }

    // Screen readers: the phrase box is named by the label above it and
    // described by the hit count; the hit label keeps the number as its name
    // and is labelled by Label11.
    void accessibleNames()
    {
        TForm1 &f = *m_forms->form1;
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(f.Edit1);
        QVERIFY(edit);
        QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Keresendő kifejezés:"));
        QCOMPARE(labelsOf(edit), QStringList{QStringLiteral("Keresendő kifejezés:")});
        QCOMPARE(edit->text(QAccessible::Description),
                 QStringLiteral("Keresés eredménye /találat/: 406"));

        QAccessibleInterface *count = QAccessible::queryAccessibleInterface(f.Label12);
        QVERIFY(count);
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("406"));
        // Comparing whole lists also fails if a second label is attached.
        QCOMPARE(labelsOf(count), QStringList{QStringLiteral("Keresés eredménye /találat/:")});
    }

private:
    // The names of the controls that label `control` in the accessibility tree.
    static QStringList labelsOf(QAccessibleInterface *control)
    {
        QStringList names;
        for (const auto &relation : control->relations(QAccessible::Label))
            names << relation.first->text(QAccessible::Name);
        return names;
    }

    // Must stay above m_forms: members are destroyed in reverse order, so the forms go before the
    // recorder they were given.
    ReportRecorder m_effects;
    std::unique_ptr<StartedForms> m_forms;
};

QTEST_MAIN(SearchPageTest)
#include "tst_searchpage.moc"
