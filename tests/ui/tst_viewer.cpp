// The poem viewer on its own: its bindings to the query, the navigator and
// its flags, line breaks, the longest text, and how it opens and closes.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "Accessibility.h"
#include "Announcer.h"
#include "Hint.h"
#include "TBindSourceDB.h"
#include "TBitBtn.h"
#include "TDBNavigator.h"
#include "TahomaFont.h"
#include "Unit2.h"
#include "ViewerFixture.h"

namespace {

const char *const Longest =
    "Select * from tbl_Data where length(VERS) = (Select max(length(VERS)) from tbl_Data)";

QString field(TFDQuery &q, const char *name)
{
    return q.fieldByName(QString::fromLatin1(name)).toString();
}

// A stored text as the memo shows it: CR LF, LF and CR each one line break.
QString asShown(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// What the memo holds, character for character: its paragraphs joined by
// '\n' (toPlainText would also turn no-break spaces into blanks).
QString held(const QPlainTextEdit *memo)
{
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// `text` as an SQL expression, its CR and LF as char(13) and char(10).
QString sqlText(const QString &text)
{
    QStringList parts;
    QString run;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            parts << QLatin1Char('\'') + run + QLatin1Char('\'')
                  << QStringLiteral("char(%1)").arg(c.unicode());
            run.clear();
        } else {
            run += c;
        }
    }
    parts << QLatin1Char('\'') + run + QLatin1Char('\'');
    return parts.join(QStringLiteral(" || "));
}

} // namespace

class TestViewer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewerFixture> fx;
    std::unique_ptr<QWidget> owner;
    TForm2 *form = nullptr;

    TFDQuery &q() { return *fx->query; }
    QToolButton *nav(TDBNavigator::Button b) { return form->DBNavigator1->button(b); }
    QString enabledButtons()
    {
        QString s;
        for (auto b :
             {TDBNavigator::First, TDBNavigator::Prior, TDBNavigator::Next, TDBNavigator::Last})
            s += nav(b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // Shows the viewer modally; `inside` runs in its loop and must not
    // assert (the window has to be closed whatever it finds). Returns false
    // if no modal window was there.
    bool showModal(const std::function<void(QWidget *)> &inside)
    {
        bool seen = false;
        QTimer::singleShot(0, form, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal == form;
            if (modal) {
                inside(modal);
                modal->close();
            }
        });
        form->ShowModal();
        return seen && !form->isVisible();
    }

    // Shown without its modal loop, so that a test can step the query and
    // read the memo, which is written only while shown.
    void showViewer()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    void showActive()
    {
        // As the list page opens it.
        form->BitBtn1->setEnabled(false);
        form->BitBtn2->setEnabled(false);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->Memo1->setFocus();
    }

    int rowWithDate() { return fx->rowWhere(QStringLiteral("DATUM <> ''")); }

private slots:
    void initTestCase()
    {
        // The program's own font where it is installed, as at run time.
        registerTahoma();
        accessibility::install();
    }

    void init()
    {
        fx = std::make_unique<ViewerFixture>();
        QVERIFY2(fx->query, "collection copy and connection");
        owner = std::make_unique<QWidget>();
        owner->resize(702, 552);
        owner->show();
        form = new TForm2(owner.get(), fx->query.get(), &fx->source);
        q().open();
    }

    void cleanup()
    {
        owner.reset(); // owns the viewer
        fx.reset();
    }

    void windowFrame()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral(" Találat:"));
        QCOMPARE(form->size(), QSize(410, 512));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags
                  & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                     | Qt::WindowContextHelpButtonHint)));
        QCOMPARE(form->parentWidget(), owner.get());
        QVERIFY(form->isHidden());
        QVERIFY(form->Memo1->isReadOnly());
        QCOMPARE(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Panel2's two bevels and border put the memo's corner at 7, 7.
        QCOMPARE(form->Memo1->geometry(), QRect(7, 7, 396, 292));
        QCOMPARE(form->Panel2->contentsRect().topLeft(), QPoint(7, 7));
    }

    // The labels follow the query while the viewer is hidden; the memo is
    // not written then, and shows the current poem when the viewer opens.
    void hiddenViewerShowsTheCurrentPoemWhenOpened_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("empty"); // no row is current afterwards
        QTest::newRow("search") << "search" << false;
        QTest::newRow("move") << "move" << false;
        QTest::newRow("search, then move") << "search, move" << false;
        QTest::newRow("away and back to the shown row") << "away and back" << false;
        QTest::newRow("failed reopen") << "failed reopen" << true;
    }

    void hiddenViewerShowsTheCurrentPoemWhenOpened()
    {
        QFETCH(QString, change);
        QFETCH(bool, empty);
        // Opened once on the first poem, scrolled, closed: the memo holds
        // that poem laid out.
        QVERIFY(showModal([&](QWidget *) { form->Memo1->verticalScrollBar()->setValue(3); }));
        QCOMPARE(held(form->Memo1), asShown(field(q(), "VERS")));

        QSignalSpy written(form->Memo1->document(), &QTextDocument::contentsChange);
        if (change == QLatin1String("search")) {
            fx->reopen(QStringLiteral("Select * from tbl_Data where AZ > 3500"));
        } else if (change == QLatin1String("move")) {
            q().moveTo(7);
        } else if (change == QLatin1String("search, move")) {
            fx->reopen(QStringLiteral("Select * from tbl_Data where AZ > 3500"));
            q().next();
        } else if (change == QLatin1String("away and back")) {
            q().moveTo(5);
            q().first();
        } else {
            QVERIFY_THROWS_EXCEPTION(std::exception,
                                     fx->reopen(QStringLiteral("Select * from no_such_table")));
            QVERIFY(!q().active());
        }
        QCOMPARE(form->Label1->text(), field(q(), "CIM"));
        QCOMPARE(form->Label2->text(), field(q(), "DATUM"));
        QCOMPARE(written.count(), 0); // nothing laid out while hidden

        QString title, date, text;
        int top = -1;
        QVERIFY(showModal([&](QWidget *) {
            title = form->Label1->text();
            date = form->Label2->text();
            text = held(form->Memo1);
            top = form->Memo1->verticalScrollBar()->value();
        }));
        QCOMPARE(title, field(q(), "CIM"));
        QCOMPARE(date, field(q(), "DATUM"));
        QCOMPARE(text, asShown(field(q(), "VERS")));
        QCOMPARE(text.isEmpty(), empty);
        QCOMPARE(top, 0);
        QCOMPARE(form->Label1->textFormat(), Qt::PlainText);
    }

    // Opened again on the row it showed, the viewer keeps the text where
    // the reader left it.
    void reopenedOnTheSameRowKeepsItsPlace()
    {
        const int row = fx->rowWhere(QStringLiteral("length(VERS) > 360000"));
        q().moveTo(row);
        QVERIFY(showModal([&](QWidget *) { form->Memo1->verticalScrollBar()->setValue(500); }));
        const int left = form->Memo1->verticalScrollBar()->value();
        QVERIFY(left > 400);
        q().moveTo(row); // a move that stays on the row
        int top = -1;
        QVERIFY(showModal([&](QWidget *) { top = form->Memo1->verticalScrollBar()->value(); }));
        QCOMPARE(top, left);
    }

    void emptyOrClosedSetShowsEmptyFields_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("search without hits") << false;
        QTest::newRow("closed") << true;
    }

    void emptyOrClosedSetShowsEmptyFields()
    {
        QFETCH(bool, closed);
        q().moveTo(3);
        if (closed)
            q().close();
        else
            fx->reopen(QStringLiteral("Select * from tbl_Data where CIM like '%qqqq%'"));
        QString seen = QStringLiteral("unset");
        QVERIFY(showModal([&](QWidget *) {
            seen = form->Label1->text() + form->Label2->text() + form->Memo1->toPlainText()
                   + enabledButtons();
        }));
        QCOMPARE(seen, QStringLiteral("0000"));
    }

    void accentedCapitalsFitTheLabels()
    {
        // Tahoma's accents rise above its ascent; a title in capitals must
        // show them within the designed label heights, from the first show
        // on (the room is made then, not at start-up).
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        for (QLabel *label : {form->Label1, form->Label2}) {
            label->setText(QStringLiteral("EOA"));
            const QImage plain = label->grab().toImage();
            label->setText(QStringLiteral("ÉŐÁ"));
            const QImage accented = label->grab().toImage();
            QVERIFY2(plain != accented, qPrintable(label->objectName()));
            // Nothing drawn in the top row: the accents are not cut there.
            const QRgb background = accented.pixel(0, 0);
            for (int x = 0; x < accented.width(); ++x)
                QVERIFY2(accented.pixel(x, 0) == background,
                         qPrintable(label->objectName() + QLatin1String(" cut at x=")
                                    + QString::number(x)));
        }
        form->hide();
    }

    void accentsRepaintedWhenTheTitleChanges()
    {
        // A label repaints only its contents when its text changes, and the
        // accents lie above them: what is on screen must match a full paint.
        q().close();
        q().setSQL(QStringLiteral("Select 'EOA' as CIM, '' as VERS, 'EOA' as DATUM "
                                  "union all Select 'ÉŐÁ', '', 'ÉŐÁ'"));
        q().open();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        q().next();
        QCoreApplication::processEvents();
        for (QLabel *label : {form->Label1, form->Label2}) {
            QCOMPARE(label->text(), QStringLiteral("ÉŐÁ"));
            const QImage screen = form->screen()->grabWindow(form->winId()).toImage();
            const QRect box(label->mapTo(form, QPoint(0, 0)), label->size());
            const QImage onScreen = screen.copy(box).convertToFormat(QImage::Format_RGB32);
            const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(onScreen == painted, qPrintable(label->objectName()));
        }
        form->hide();
    }

    void navigatorFlags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("clicks");  // F, P, N, L
        QTest::addColumn<QString>("enabled"); // First Prior Next Last
        QTest::addColumn<int>("row");
        const QString all = QStringLiteral("Select * from tbl_Data");
        const QString one = QStringLiteral("Select * from tbl_Data where AZ = 3300");
        QTest::newRow("after open") << all << ""
                                    << "0011" << 0;
        QTest::newRow("next") << all << "N"
                              << "1111" << 1;
        QTest::newRow("last") << all << "L"
                              << "1100" << 405;
        QTest::newRow("last then prior") << all << "LP"
                                         << "1111" << 404;
        QTest::newRow("next then first") << all << "NF"
                                         << "0011" << 0;
        QTest::newRow("next then prior") << all << "NP"
                                         << "1111" << 0;
        QTest::newRow("prior on first row") << all << "NPP"
                                            << "0011" << 0;
        QTest::newRow("one row, open") << one << ""
                                       << "0011" << 0;
        QTest::newRow("one row, next") << one << "N"
                                       << "1100" << 0;
        QTest::newRow("one row, last") << one << "L"
                                       << "1100" << 0;
    }

    void navigatorFlags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, clicks);
        QFETCH(QString, enabled);
        QFETCH(int, row);
        fx->reopen(sql);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        for (const QChar c : clicks) {
            const auto which = c == 'F'   ? TDBNavigator::First
                               : c == 'P' ? TDBNavigator::Prior
                               : c == 'N' ? TDBNavigator::Next
                                          : TDBNavigator::Last;
            QVERIFY(nav(which)->isEnabled());
            QTest::mouseClick(nav(which), Qt::LeftButton);
        }
        QCOMPARE(enabledButtons(), enabled);
        QCOMPARE(q().recNo(), row);
        QCOMPARE(form->Label1->text(), field(q(), "CIM"));
        form->close();
    }

    // The buttons are tab stops; a click of the pointer leaves the focus
    // where it was.
    void navigatorCarriesHintsAndAClickKeepsTheFocus()
    {
        QCOMPARE(form->DBNavigator1->focusPolicy(), Qt::NoFocus);
        const QStringList hints = {"Első rekord|Első rekord !", "Előző rekord|Előző rekord !",
                                   "Következő rekord|Következő rekord !",
                                   "Utolsó rekord|Utolsó rekord !"};
        for (int i = 0; i < 4; ++i) {
            QToolButton *b = nav(TDBNavigator::Button(i));
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
            QCOMPARE(hint::of(b), hints[i]);
            QCOMPARE(b->toolTip(), hint::shortPart(hints[i]));
            QCOMPARE(b->size(), QSize(92, 33));
        }
        QCOMPARE(form->DBNavigator1->geometry(), QRect(24, 360, 368, 33));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->Memo1->setFocus();
        QTest::mouseClick(nav(TDBNavigator::Next), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
        form->close();
    }

    // Tab goes from the text through the enabled buttons and back to the
    // text (the disabled Fotó and Felolvas are passed); Shift+Tab the other
    // way round.
    void tabReachesTheEnabledButtons_data()
    {
        QTest::addColumn<int>("row"); // -1: the last
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("first row") << 0 << QStringList{"Next", "Last", "Memo1"};
        QTest::newRow("middle row") << 5 << QStringList{"First", "Prior", "Next", "Last", "Memo1"};
        QTest::newRow("last row") << -1 << QStringList{"First", "Prior", "Memo1"};
    }

    void tabReachesTheEnabledButtons()
    {
        QFETCH(int, row);
        QFETCH(QStringList, chain);
        if (row != 0) // the first row just opened: the beginning flag is set
            row < 0 ? q().last() : q().moveTo(row);
        showActive();
        QStringList forward;
        for (int i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(forward, chain);
        QStringList back;
        for (int i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back << QApplication::focusWidget()->objectName();
        }
        QStringList reversed(chain.rbegin() + 1, chain.rend());
        reversed << "Memo1";
        QCOMPARE(back, reversed);
        form->close();
    }

    // Every way of pressing a navigator button from the keyboard, twice in
    // a row where it can: each press moves, and each is told, the second as
    // the first.
    void keysPressTheNavigator_data()
    {
        QTest::addColumn<QString>("focus"); // the widget the keys go to
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("from"); // -1: the last row
        QTest::addColumn<QList<int>>("rows");
        const int alt = Qt::AltModifier;
        QTest::newRow("Space on Next") << "Next" << int(Qt::Key_Space) << 0 << 3 << QList{4, 5};
        QTest::newRow("Enter on Prior") << "Prior" << int(Qt::Key_Return) << 0 << 3 << QList{2, 1};
        QTest::newRow("keypad Enter on Next")
            << "Next" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 3 << QList{4, 5};
        QTest::newRow("Alt+Right in the text")
            << "Memo1" << int(Qt::Key_Right) << alt << 0 << QList{1, 2};
        QTest::newRow("Alt+Left on Next") << "Next" << int(Qt::Key_Left) << alt << 3 << QList{2, 1};
        QTest::newRow("Alt+End in the text")
            << "Memo1" << int(Qt::Key_End) << alt << 0 << QList{405};
        QTest::newRow("Alt+Home on Prior") << "Prior" << int(Qt::Key_Home) << alt << 3 << QList{0};
    }

    void keysPressTheNavigator()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, from);
        QFETCH(QList<int>, rows);
        from < 0 ? q().last() : q().moveTo(from);
        showActive();
        form->findChild<QWidget *>(focus)->setFocus();
        auto *announcer = form->findChild<Announcer *>();
        QVERIFY(announcer);
        QStringList told, expected;
        for (int row : rows) {
            announcer->hide(); // each press has to show it again
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
            QCOMPARE(q().recNo(), row);
            QCOMPARE(form->Label1->text(), field(q(), "CIM"));
            expected << QStringList{field(q(), "CIM"), field(q(), "DATUM")}.join(' ').trimmed();
            told << (announcer->isVisible() ? announcer->lastText() : QString());
        }
        QCOMPARE(told, expected);
        // The grid's window is not told; the focus stayed in the viewer.
        QCOMPARE(QApplication::activeWindow(), form);
        form->close();
    }

    // At either end the focus stays on the navigator, on the nearest button
    // still enabled, and a key for a disabled button says that it is.
    void atAnEndTheFocusStaysAndDisabledButtonsSaySo()
    {
        q().moveTo(404);
        showActive();
        nav(TDBNavigator::Next)->setFocus();
        QTest::keyClick(nav(TDBNavigator::Next), Qt::Key_Space);
        QTest::keyClick(nav(TDBNavigator::Next), Qt::Key_Space); // finds no row: the end
        QCOMPARE(q().recNo(), 405);
        QCOMPARE(enabledButtons(), QStringLiteral("1100"));
        QCOMPARE(QApplication::focusWidget(), nav(TDBNavigator::Prior));
        auto *announcer = form->findChild<Announcer *>();
        announcer->hide();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(q().recNo(), 405);
        QVERIFY(announcer->isVisible());
        QCOMPARE(announcer->lastText(), QStringLiteral("Következő rekord: nem elérhető"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(q().recNo(), 0);
        QCOMPARE(QApplication::focusWidget(), nav(TDBNavigator::Next));
        form->close();
    }

    // What a screen reader is told of the window and the announcements.
    void accessibleDescriptionAndCaptions()
    {
        q().moveTo(rowWithDate());
        const QString poem = field(q(), "CIM") + ' ' + field(q(), "DATUM");
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
        QCOMPARE(window->text(QAccessible::Description), poem);
        QAccessibleInterface *memo = QAccessible::queryAccessibleInterface(form->Memo1);
        for (QLabel *label : {form->Label1, form->Label2}) {
            QAccessibleInterface *caption = QAccessible::queryAccessibleInterface(label);
            QCOMPARE(caption->text(QAccessible::Name), label->text());
            const auto relations = caption->relations(QAccessible::Label);
            QCOMPARE(relations.size(), 1);
            QCOMPARE(relations.first().first, memo);
        }
        QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Vers"));
        QAccessibleInterface *announcer = QAccessible::queryAccessibleInterface(
            form->findChild<Announcer *>());
        QCOMPARE(announcer->role(), QAccessible::Notification);
        q().next();
        QCOMPARE(window->text(QAccessible::Description),
                 QStringList({field(q(), "CIM"), field(q(), "DATUM")}).join(' ').trimmed());
    }

    void priorAndNextRepeatWhileHeld_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("First") << int(TDBNavigator::First) << false;
        QTest::newRow("Prior") << int(TDBNavigator::Prior) << true;
        QTest::newRow("Next") << int(TDBNavigator::Next) << true;
        QTest::newRow("Last") << int(TDBNavigator::Last) << false;
    }

    void priorAndNextRepeatWhileHeld()
    {
        QFETCH(int, button);
        QFETCH(bool, repeats);
        q().moveTo(200); // room in both directions, all flags clear
        QToolButton *b = nav(TDBNavigator::Button(button));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(b->isEnabled());
        // Held, Prior and Next repeat after 400 ms, every 100 ms; the
        // others act once, on release.
        QCOMPARE(b->autoRepeat(), repeats);
        if (repeats) {
            QCOMPARE(b->autoRepeatDelay(), 400);
            QCOMPARE(b->autoRepeatInterval(), 100);
        }
        QSignalSpy moves(&q(), &TFDQuery::recordChanged);
        QTest::mousePress(b, Qt::LeftButton);
        QCOMPARE(moves.count(), 0); // a press alone moves nothing
        if (repeats)
            QTRY_VERIFY(moves.count() >= 2); // moving while still held
        const qsizetype whileHeld = moves.count();
        QTest::mouseRelease(b, Qt::LeftButton);
        const qsizetype afterRelease = moves.count();
        QCOMPARE(afterRelease, whileHeld + 1); // the release is the click
        QCoreApplication::processEvents();
        QCOMPARE(moves.count(), afterRelease); // and nothing after it
        form->close();
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << "A\r\nB\r\n\r\nC"
                               << "A\nB\n\nC";
        QTest::newRow("LF") << "A\nB\n\nC"
                            << "A\nB\n\nC";
        QTest::newRow("CR") << "A\rB\r\rC"
                            << "A\nB\n\nC";
        QTest::newRow("LF CR is two") << "A\n\rB"
                                      << "A\n\nB";
        QTest::newRow("trailing") << "A\r\n"
                                  << "A\n";
        QTest::newRow("none") << "A"
                              << "A";
    }

    void lineBreaks()
    {
        showViewer();
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        fx->reopen(
            QStringLiteral("Select 'Cím' as CIM, %1 as VERS, '' as DATUM").arg(sqlText(stored)));
        QCOMPARE(field(q(), "VERS"), stored);
        QCOMPARE(held(form->Memo1), shown);
        QCOMPARE(form->Memo1->blockCount(), shown.count(QLatin1Char('\n')) + 1);
    }

    // Every poem of the collection, line for line and character for
    // character (no-break spaces too, which toPlainText would turn into
    // blanks), as the memo holds it.
    void everyPoemShownLineForLine()
    {
        showViewer();
        int rows = 0;
        for (q().first(); !q().eof(); q().next(), ++rows)
            QCOMPARE(held(form->Memo1), asShown(field(q(), "VERS")));
        QCOMPARE(rows, q().recordCount());
    }

    void lfOnlyTextShowsTheSameLinesAsCrLf()
    {
        showViewer();
        const int lf = fx->rowWhere(QStringLiteral("instr(VERS, char(13)) = 0"));
        const int crlf = fx->rowWhere(QStringLiteral("instr(VERS, char(13)) > 0"));
        for (const int row : {lf, crlf}) {
            q().moveTo(row);
            const QString text = field(q(), "VERS");
            const QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
            QCOMPARE(form->Memo1->blockCount(), lines.size());
            QTextBlock block = form->Memo1->document()->firstBlock();
            for (const QString &line : lines) {
                QCOMPARE(block.text(), line);
                block = block.next();
            }
        }
    }

    void longestPoemShownWholeAndScrollable()
    {
        showViewer();
        fx->reopen(QString::fromLatin1(Longest));
        const QString text = field(q(), "VERS");
        QVERIFY(text.size() > 360000);
        const QString shown = asShown(text);
        QCOMPARE(form->Memo1->toPlainText(), shown);
        QCOMPARE(form->Memo1->blockCount(), shown.count('\n') + 1);
        QVERIFY(form->Memo1->blockCount() > 11000);

        QScrollBar *bar = form->Memo1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        // The last line is inside the memo's window.
        const QPoint bottom(5, form->Memo1->viewport()->height() - 3);
        const QTextCursor atBottom = form->Memo1->cursorForPosition(bottom);
        QCOMPARE(atBottom.block().blockNumber(), form->Memo1->blockCount() - 1);
        QCOMPARE(atBottom.block().text(), shown.mid(shown.lastIndexOf('\n') + 1));
        form->close();
    }

    void memoKeptOnMoveThatFindsNoRowAndResetOnNewRow()
    {
        fx->reopen(QString::fromLatin1(Longest)); // one row
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QScrollBar *bar = form->Memo1->verticalScrollBar();
        bar->setValue(500);
        QTest::qWait(50); // the memo settles its layout around the new top
        const int scrolled = bar->value();
        QVERIFY(scrolled > 400);
        QTest::mouseClick(nav(TDBNavigator::Next), Qt::LeftButton); // finds no row
        QVERIFY(q().eof());
        QCOMPARE(bar->value(), scrolled);
        QTest::mouseClick(nav(TDBNavigator::Prior), Qt::LeftButton); // finds none either
        QVERIFY(q().bof());
        QCOMPARE(bar->value(), scrolled);

        // In the whole list, stepping off the long poem shows the next one
        // from its top, and stepping back shows the long one from its top.
        const int row = fx->rowWhere(QStringLiteral("length(VERS) > 360000"));
        fx->reopen(QStringLiteral("Select * from tbl_Data"));
        q().moveTo(row);
        bar->setValue(500);
        QTest::mouseClick(nav(TDBNavigator::Prior), Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
        QTest::mouseClick(nav(TDBNavigator::Next), Qt::LeftButton);
        QCOMPARE(q().recNo(), row);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(form->Memo1->cursorForPosition(QPoint(5, 5)).block().blockNumber(), 0);
        form->close();
    }

    void opensCentredThenWhereLeft()
    {
        QRect first;
        QVERIFY(showModal([&](QWidget *w) {
            first = w->frameGeometry();
            w->move(40, 50);
        }));
        const QRect area = form->screen()->availableGeometry();
        QVERIFY2(qAbs(first.center().x() - area.center().x()) <= 1
                     && qAbs(first.center().y() - area.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                .arg(first.x())
                                .arg(first.y())
                                .arg(first.width())
                                .arg(first.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
        QPoint second;
        QVERIFY(showModal([&](QWidget *w) { second = w->pos(); }));
        QCOMPARE(second, QPoint(40, 50));
    }

    void escapeDoesNotCloseAndClosingHides()
    {
        bool visibleAfterEscape = false;
        QWidget *focus = nullptr;
        QVERIFY(showModal([&](QWidget *w) {
            focus = w->focusWidget();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                            Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Escape);
            visibleAfterEscape = w->isVisible();
        }));
        QVERIFY(visibleAfterEscape);
        QCOMPARE(focus, form->Memo1); // tab order 0
        QVERIFY(form->isHidden());
        QVERIFY(!form->testAttribute(Qt::WA_DeleteOnClose));
    }

    void bitmapButtonsCarryTheirGlyphsAndNoAction()
    {
        QVERIFY(form->BitBtn1->glyph());
        QVERIFY(form->BitBtn2->glyph());
        QVERIFY(form->BitBtn1->glyph()->enabledImage() != form->BitBtn2->glyph()->enabledImage());
        QCOMPARE(form->BitBtn1->caption(), QStringLiteral("Fotó"));
        QCOMPARE(form->BitBtn2->caption(), QStringLiteral("Felolvas"));
        QSignalSpy moves(&q(), &TFDQuery::recordChanged);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(moves.count(), 0);
        QVERIFY(form->isVisible());
        form->close();
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
