// What a screen reader gets when it asks the program's text controls for
// their characters, words, sentences and lines: the right piece, and an
// answer at all (Qt's own line-edit interface never returned at the end of
// the text, which hung the program for good).
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "StartedForms.h"

// Drives the accessible text interface of the program's phrase box and poem memo, comparing each
// answer's text and bounds with expected ones. Two table-driven tests pin exact pieces for chosen
// offsets, and a third sweeps boundary types, queries and offsets over the text controls found in
// both windows. The queries go through ask(), which first reports the call to a HangGuard, whose
// own thread aborts the program if no further call or end of test follows in time. init() and
// cleanup() build and drop the two forms around each data row, so no text or caret carries over.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

// Stored as an int in the data tables and cast back with Which(which), so the enum needs no
// metatype declaration of its own.
enum class Which { At, Before, After };

// Ends the test program with the call that did not return: a call that
// loops cannot be stopped from the thread it runs on.
class HangGuard
{
public:
    // The limit runs from the latest call, not over the guard's whole life: each pass of the loop
    // starts a new wait. One guard can therefore cover thousands of queries that together take
    // longer than the limit. The first wait starts at construction, so the first call must come
    // within the limit too.
    explicit HangGuard(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              while (!m_done) {
                  // Read under the lock just before waiting, so the predicate sees a call made at
                  // any time after this point. Several calls made before the thread wakes count as
                  // one change, which is enough to show progress.
                  const unsigned long before = m_calls;
                  // With a predicate, wait_for returns false only if the time is up and the
                  // condition still does not hold. Spurious wake-ups merely go on waiting.
                  if (!m_wake.wait_for(lock, limit, [&] { return m_done || m_calls != before; })) {
                      std::fprintf(stderr, "no answer to: %s\n", m_call.c_str());
                      // Aborting takes the whole process down, so the data rows after this one do
                      // not run. The message on stderr is what tells which query was stuck.
                      std::abort();
                  }
              }
          })
    {}
    // Runs on a failed check too, since QCOMPARE and QVERIFY return from the test function. The
    // thread must be joined here: destroying a joinable std::thread terminates the program, and
    // the thread still uses the members above it.
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the mutex so that it cannot fall between the thread's check of the
            // predicate and its going to sleep, where the wake-up would be lost.
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void calling(const QString &what)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_call = what.toStdString();
            // A counter rather than a comparison of the texts, because two successive calls may
            // have the same description, for instance on two controls of equal length.
            ++m_calls;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_call;
    unsigned long m_calls = 0;
    bool m_done = false;
    // Declared last because members are initialised in this order: the thread starts running at
    // once and uses the mutex, the condition variable, the counter and the flag.
    std::thread m_thread;
};

// One query; `guard` is told of it first.
QString ask(HangGuard &guard, QAccessibleTextInterface *text, Which which, int offset,
            QAccessible::TextBoundaryType type, int *start, int *end)
{
    // The description is complete before the query starts, as nothing can be asked of a call that
    // hangs. The numbers are the enum values: "boundary 1, query 0, offset 3 of 3" is the word at
    // the end of a three-character text.
    guard.calling(QStringLiteral("boundary %1, query %2, offset %3 of %4")
                      .arg(int(type))
                      .arg(int(which))
                      .arg(offset)
                      .arg(text->characterCount()));
    switch (which) {
    case Which::Before:
        return text->textBeforeOffset(offset, type, start, end);
    case Which::After:
        return text->textAfterOffset(offset, type, start, end);
    case Which::At:
        // The At case leaves the switch for the return below, so the function ends in a return
        // whatever the value.
        break;
    }
    return text->textAtOffset(offset, type, start, end);
}

const QList<QAccessible::TextBoundaryType> AllBoundaries{
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

} // namespace

// Each xxx_data() slot fills the table for the test slot of the same name. Columns are matched to
// QFETCH by name and type, while the values of a row must follow the order of the addColumn calls.
class TextAccessTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row. The effects are replaced before the forms are built
    // on them.
    void init()
    {
        m_effects = RecordedEffects();
        m_forms = std::make_unique<StartedForms>(m_effects);
    }

    void cleanup() { m_forms.reset(); }

    void phraseBoxPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");

        const QString meh = QStringLiteral("méh");
        const QString phrase = QStringLiteral("a méh, zümmög");
        const QString sentences = QStringLiteral("Egy. Kettő.");
        const int at = int(Which::At), before = int(Which::Before), after = int(Which::After);
        // The end of the text, where Qt's own interface never returned.
        QTest::newRow("word at the end")
            << meh << QAccessible::WordBoundary << at << 3 << meh << 0 << 3;
        QTest::newRow("sentence at the end")
            << meh << QAccessible::SentenceBoundary << at << 3 << meh << 0 << 3;
        QTest::newRow("word at -1, the end")
            << meh << QAccessible::WordBoundary << at << -1 << meh << 0 << 3;
        // The same answer as at offset 3, because setText() leaves the caret behind the last
        // character.
        QTest::newRow("word at -2, the caret")
            << meh << QAccessible::WordBoundary << at << -2 << meh << 0 << 3;
        // Offset 3 is a valid position with no character behind it, so the piece is empty and both
        // bounds are the offset itself.
        QTest::newRow("character at the end")
            << meh << QAccessible::CharBoundary << at << 3 << QString() << 3 << 3;
        QTest::newRow("character before the end")
            << meh << QAccessible::CharBoundary << before << 3 << QStringLiteral("h") << 2 << 3;
        QTest::newRow("word after the end")
            << meh << QAccessible::WordBoundary << after << 3 << QString() << 3 << 3;
        // Offset 4 lies outside a text of length 3. Bounds of -1 set this apart from an empty
        // answer at a valid position, which repeats the offset.
        QTest::newRow("past the end")
            << meh << QAccessible::WordBoundary << at << 4 << QString() << -1 << -1;
        QTest::newRow("accented character")
            << meh << QAccessible::CharBoundary << at << 1 << QStringLiteral("é") << 1 << 2;
        // The letter and U+0301 are two QChars but one character to the reader, hence the bounds 0
        // and 2.
        QTest::newRow("combining accent stays with its letter")
            << QStringLiteral("e\u0301h") << QAccessible::CharBoundary << at << 0
            << QStringLiteral("e\u0301") << 0 << 2;
        // A word runs to the next one, the comma and blank with it.
        QTest::newRow("word with its comma")
            << phrase << QAccessible::WordBoundary << at << 4 << QStringLiteral("méh, ") << 2 << 7;
        // Before means the whole piece preceding the one that holds the offset, not the text up to
        // the offset: 4 is inside "méh, ", which starts at 2, so the answer is "a " from 0 to 2.
        QTest::newRow("word before")
            << phrase << QAccessible::WordBoundary << before << 4 << QStringLiteral("a ") << 0 << 2;
        QTest::newRow("word after") << phrase << QAccessible::WordBoundary << after << 4
                                    << QStringLiteral("zümmög") << 7 << 13;
        QTest::newRow("last word at the end") << phrase << QAccessible::WordBoundary << at << 13
                                              << QStringLiteral("zümmög") << 7 << 13;
        // "Egy. " takes 0 to 4 with its blank, so the second sentence starts at 5 and offset 7 is
        // inside it.
        QTest::newRow("second sentence") << sentences << QAccessible::SentenceBoundary << at << 7
                                         << QStringLiteral("Kettő.") << 5 << 11;
        QTest::newRow("sentence before") << sentences << QAccessible::SentenceBoundary << before
                                         << 7 << QStringLiteral("Egy. ") << 0 << 5;
        QTest::newRow("line is the whole box")
            << meh << QAccessible::LineBoundary << at << 1 << meh << 0 << 3;
        QTest::newRow("no boundary") << meh << QAccessible::NoBoundary << at << 2 << meh << 0 << 3;
        // In an empty box 0 is both the start and the end, a valid position, so the bounds are 0
        // rather than -1.
        QTest::newRow("empty box, word")
            << QString() << QAccessible::WordBoundary << at << 0 << QString() << 0 << 0;
        QTest::newRow("empty box, before")
            << QString() << QAccessible::CharBoundary << before << 0 << QString() << 0 << 0;
    }

    void phraseBoxPieces()
    {
        QFETCH(QString, text);
        QFETCH(QAccessible::TextBoundaryType, type);
        QFETCH(int, which);
        QFETCH(int, offset);
        QFETCH(QString, piece);
        QFETCH(int, start);
        QFETCH(int, end);

        QLineEdit *box = m_forms->form1->Edit1;
        box->setText(text); // the caret goes to the end
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(box);
        QVERIFY(edit && edit->textInterface());
        // No row expects -9, so a query that leaves its bounds unwritten fails the comparisons
        // below.
        int gotStart = -9, gotEnd = -9;
        HangGuard guard(std::chrono::seconds(60));
        QCOMPARE(ask(guard, edit->textInterface(), Which(which), offset, type, &gotStart, &gotEnd),
                 piece);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    // The poem text, read by words as the word command moves: a word runs to
    // the next one's start (blanks, and the line break, with it), so the
    // first Ctrl+Right from "JUHÁSZ" to 7 passes "JUHÁSZ ", where Qt's own
    // interface ended the word at 6 and the reader found none to say.
    void memoPieces_data()
    {
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");

        // "JUHÁSZ legény,\n\nszép a rét" : 0-5 JUHÁSZ, 7-13 legény and its
        // comma, 14 and 15 the line breaks, 16 szép, 21 a, 23-25 rét, 26 the end.
        const int at = int(Which::At), before = int(Which::Before), after = int(Which::After);
        const auto word = QAccessible::WordBoundary;
        QTest::newRow("first word with its blank")
            << word << at << 0 << QStringLiteral("JUHÁSZ ") << 0 << 7;
        QTest::newRow("the word the first Ctrl+Right passes")
            << word << before << 7 << QStringLiteral("JUHÁSZ ") << 0 << 7;
        QTest::newRow("last word of a line with its comma and break")
            << word << at << 7 << QStringLiteral("legény,\n") << 7 << 15;
        QTest::newRow("an empty line") << word << at << 15 << QStringLiteral("\n") << 15 << 16;
        // Offset 10 is in "legény,\n", which ends at 15. The empty line counts as a word of its
        // own, so it comes next rather than "szép ".
        QTest::newRow("word after a line's last one")
            << word << after << 10 << QStringLiteral("\n") << 15 << 16;
        QTest::newRow("word before a line's first one")
            << word << before << 16 << QStringLiteral("\n") << 15 << 16;
        QTest::newRow("last word at the end")
            << word << at << 26 << QStringLiteral("rét") << 23 << 26;
        QTest::newRow("word at -2, the caret")
            << word << at << -2 << QStringLiteral("szép ") << 16 << 21;
        QTest::newRow("word after the end") << word << after << 26 << QString() << 26 << 26;
        // Offset 3 is in the first word, so nothing precedes it: an empty piece with both bounds
        // at the offset, as after the end.
        QTest::newRow("word before the start") << word << before << 3 << QString() << 3 << 3;
        QTest::newRow("past the end") << word << at << 27 << QString() << -1 << -1;
        QTest::newRow("accented character")
            << QAccessible::CharBoundary << at << 3 << QStringLiteral("Á") << 3 << 4;
        QTest::newRow("character at the end")
            << QAccessible::CharBoundary << at << 26 << QString() << 26 << 26;
        QTest::newRow("character before the end")
            << QAccessible::CharBoundary << before << 26 << QStringLiteral("t") << 25 << 26;
        QTest::newRow("the caret's line")
            << QAccessible::LineBoundary << at << -2 << QStringLiteral("szép a rét") << 16 << 26;
        QTest::newRow("line after an empty one")
            << QAccessible::LineBoundary << after << 15 << QStringLiteral("szép a rét") << 16 << 26;
    }

    void memoPieces()
    {
        QFETCH(QAccessible::TextBoundaryType, type);
        QFETCH(int, which);
        QFETCH(int, offset);
        QFETCH(QString, piece);
        QFETCH(int, start);
        QFETCH(int, end);

        QPlainTextEdit *memo = m_forms->form2->Memo1;
        memo->setPlainText(QStringLiteral("JUHÁSZ legény,\n\nszép a rét"));
        // textCursor() returns a copy, so the new position takes effect only through
        // setTextCursor(). Position 19 is the "p" of "szép", which the rows with offset -2 rely
        // on.
        QTextCursor caret = memo->textCursor();
        caret.setPosition(19);
        memo->setTextCursor(caret);
        QAccessibleInterface *text = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(text && text->textInterface());
        // Each line break counts as one character and the end of the last paragraph as none. The
        // offsets in the table hold only under this count.
        QCOMPARE(text->textInterface()->characterCount(), 26);
        int gotStart = -9, gotEnd = -9;
        HangGuard guard(std::chrono::seconds(60));
        QCOMPARE(ask(guard, text->textInterface(), Which(which), offset, type, &gotStart, &gotEnd),
                 piece);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    // Every query a reader can make, on every text control of both windows:
    // each returns, and what it returns is the text between its bounds.
    void everyQueryAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("méh") << QStringLiteral("méh");
        QTest::newRow("empty") << QString();
        QTest::newRow("long phrase")
            << QStringLiteral("A méh a virágon ül, zümmög; száll tovább?  Ő is. Ünnep!\t")
                   .repeated(8);
        QTest::newRow("lines, an empty one among them")
            << QStringLiteral("JUHÁSZ legény,\n\nszép a rét  \nvége.\n");
    }

    void everyQueryAnswers()
    {
        QFETCH(QString, text);
        TForm1 &f = *m_forms->form1;
        TForm2 &viewer = *m_forms->form2;
        f.Edit1->setText(text);
        viewer.Memo1->setPlainText(text);

        QList<QWidget *> controls;
        // The list type is spelled out because the two pointers have different types, from which
        // no common element type could be deduced.
        for (QWidget *window : std::initializer_list<QWidget *>{&f, &viewer}) {
            for (QWidget *w : window->findChildren<QWidget *>()) {
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
                if (a && a->textInterface())
                    controls << w;
            }
        }
        // Without these two checks the loops below would pass with nothing tested if the controls
        // offered no text interface.
        QVERIFY(controls.contains(f.Edit1));
        QVERIFY(controls.contains(viewer.Memo1));

        HangGuard guard(std::chrono::seconds(60));
        for (QWidget *control : controls) {
            QAccessibleTextInterface *t =
                QAccessible::queryAccessibleInterface(control)->textInterface();
            const int length = t->characterCount();
            // Taken from the interface rather than from the row's text, since controls other than
            // the two filled above may be in the list with texts of their own.
            const QString whole = t->text(0, length);
            for (QAccessible::TextBoundaryType type : AllBoundaries) {
                for (Which which : {Which::At, Which::Before, Which::After}) {
                    // Covers the special offsets -2 and -1, each position, the end, and one past
                    // it. For "méh" that is -2 to 4, seven offsets, or 126 queries with six
                    // boundaries and three directions.
                    for (int offset = -2; offset <= length + 1; ++offset) {
                        // Names the control for a failed check, which the guard's own message does
                        // not.
                        const QString call = QStringLiteral("%1: boundary %2, query %3, offset %4")
                                                 .arg(control->objectName())
                                                 .arg(int(type))
                                                 .arg(int(which))
                                                 .arg(offset);
                        int start = -9, end = -9;
                        const QString piece = ask(guard, t, which, offset, type, &start, &end);
                        // An empty piece may carry the offset or -1 as its bounds, so there is
                        // nothing general to check. That the query returned is the result here.
                        if (piece.isEmpty())
                            continue;
                        QVERIFY2(0 <= start && start < end && end <= length, qPrintable(call));
                        QVERIFY2(piece == whole.mid(start, end - start), qPrintable(call));
                    }
                }
            }
        }
    }

private:
    // Declared before the forms, so it is destroyed after them.
    RecordedEffects m_effects;
    std::unique_ptr<StartedForms> m_forms;
};

QTEST_MAIN(TextAccessTest)
#include "tst_textaccess.moc"
