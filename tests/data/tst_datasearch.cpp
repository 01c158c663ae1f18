/*
 * Checks the text of the search statement and the rows it yields when SQLite runs it. A test takes
 * the connection of the collection that init builds, puts a statement into a TFDQuery with
 * statements::swap, and reads the AZ keys back through azOf. Those keys are compared with fixed
 * counts or with referenceAz, which asks the same question on the same connection with a bound
 * pattern. PhraseMaker supplies the phrases for the long comparison in quotedEqualsBound, which
 * first adds rows of its own.
 */
#include "ConnectedCollection.h"
#include "DataError.h"
#include "SearchStatement.h"
#include "TFDConnection.h"
#include "TFDQuery.h"

#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

#include <optional>
#include <random>

namespace {

// The query holds only part of its rows after opening (50 of 406 in swapRunsEvenWithTheSameText),
// so all are fetched before the loop trusts fetchedCount. Keys keep the row order, which callers
// compare too.
QList<qint64> azOf(TFDQuery &query)
{
    query.fetchAll();
    const int az = query.fieldIndex(QStringLiteral("AZ"));
    QList<qint64> keys;
    for (int row = 0; row < query.fetchedCount(); ++row)
        keys << query.value(row, az).toLongLong();
    return keys;
}

// The same search with the pattern bound as a parameter instead of quoted
// into the text: what the quoted statement must always agree with.
QList<qint64> referenceAz(sqlite3 *db, const QString &phrase)
{
    static const char sql[] =
        "Select AZ FROM tbl_Data WHERE CIM like ?1 or DATUM like ?1 or VERS like ?1";
    QList<qint64> keys;
    sqlite3_stmt *stmt = nullptr;
    // -1 marks a statement that could not be prepared. The collection's own keys start at 3178 and
    // ascend, so the marker cannot pass for a result.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {-1};
    // '%' and '_' inside the phrase are left as wildcards, as the quoted statement leaves them:
    // a_b becomes %a_b% and also finds axb.
    const QByteArray pattern = (QLatin1Char('%') + phrase + QLatin1Char('%')).toUtf8();
    // One bind serves all three uses of ?1. The length is in UTF-8 bytes, so é counts as two.
    sqlite3_bind_text(stmt, 1, pattern.constData(), static_cast<int>(pattern.size()),
                      SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        keys << sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // The loop also ends on an error. The -2 keeps rows read before a failure from passing as a
    // complete answer; rc was kept, so the statement could be finalized first.
    if (rc != SQLITE_DONE)
        keys << -2;
    return keys;
}

// Deterministic phrases built to hit what the quoting has to survive:
// quotes, LIKE wildcards, accented letters of both cases, no-break spaces,
// control characters, and pieces of the poems with their case changed.
class PhraseMaker
{
public:
    explicit PhraseMaker(QStringList texts) : m_texts(std::move(texts)) {}

    // One phrase in three is put together from the alphabet; the others are cut from the texts,
    // which gives them a fair chance of hits.
    QString next() { return pick(3) == 0 ? fromAlphabet() : fromTexts(); }

private:
    // Gives 0 to n - 1; n must be above 0. The plain remainder is used because the standard fixes
    // the output of mt19937 but not that of its distributions, so the phrases do not depend on the
    // library.
    int pick(qsizetype n) { return static_cast<int>(m_rng() % static_cast<size_t>(n)); }

    QString piece()
    {
        static const QStringList alphabet{
            "'",  "''",   "%",    "_",    "\"",   "\\",   ";", "--",     "é", "É",  "á",
            "Á",  "ő",    "Ő",    "ű",    "Ű",    "ö",    "Ö", "\u00a0", " ", "\t", "\n",
            "\r", "\r\n", "\x01", "\x1b", "\x1f", "\x7f", "a", "A",      "e", "E",  "sz",
            "SZ", "Sz",   "1847", "18",   "(",    ")",    ".", ",",      "?", "!"};
        return alphabet.at(pick(alphabet.size()));
    }

    QString fromAlphabet()
    {
        QString phrase;
        // The count is drawn once, 0 to 5 pieces. With 0 the phrase is empty and the pattern %%
        // matches any text.
        for (int n = pick(6); n > 0; --n)
            phrase += piece();
        return phrase;
    }

    QString fromTexts()
    {
        const QString &text = m_texts.at(pick(m_texts.size()));
        if (text.isEmpty())
            return text;
        const int length = 1 + pick(8);
        // Keeps the cut inside the text: with 10 characters and length 3, start is 0 to 7. When
        // the text is shorter than length, the maximum of 1 makes start 0 and mid returns the
        // whole text.
        const int start = pick(std::max(1, static_cast<int>(text.size()) - length + 1));
        QString phrase = text.mid(start, length);
        for (int n = pick(3); n > 0 && !phrase.isEmpty(); --n) {
            const int at = pick(phrase.size());
            switch (pick(5)) {
            case 0:
                // QChar changes the case of accented letters as well, é to É, which LIKE does not
                // fold, so this edit can turn a hit into a miss.
                phrase[at] = phrase[at].toUpper();
                break;
            case 1:
                phrase[at] = phrase[at].toLower();
                break;
            case 2:
                phrase.insert(at, piece());
                break;
            case 3:
                // A wildcard in place of one character still matches the text the phrase was cut
                // from, so it tends to widen the result.
                phrase[at] = pick(2) ? QLatin1Char('_') : QLatin1Char('%');
                break;
            default:
                phrase.insert(at, QLatin1Char('\''));
                break;
            }
        }
        return phrase;
    }

    QStringList m_texts;
    // The fixed seed repeats the same phrases on each run, so the number in a failure message
    // leads back to its phrase. Another seed changes the mix that the totals at the end of
    // quotedEqualsBound are checked against.
    std::mt19937 m_rng{20261214};
};

} // namespace

class TestDataSearch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and each of its data rows. The
    // queries are locals of the tests, so they are gone before cleanup destroys the connection
    // they use.
    void init() { m_db.emplace(); }
    void cleanup() { m_db.reset(); }

    void statementText_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("statement");
        QTest::newRow("empty")
            << ""
            << "Select * FROM tbl_Data WHERE CIM like '%%' or DATUM like '%%' or VERS like '%%'";
        QTest::newRow("word") << "méh"
                              << "Select * FROM tbl_Data WHERE CIM like '%méh%' or DATUM like "
                                 "'%méh%' or VERS like '%méh%'";
        QTest::newRow("quotes doubled") << "a'b''"
                                        << "Select * FROM tbl_Data WHERE CIM like '%a''b''''%' or "
                                           "DATUM like '%a''b''''%' or VERS like '%a''b''''%'";
        // The leading quote is doubled and so stays inside the literal; the or and the -- after it
        // are plain text to search for.
        QTest::newRow("breakout attempt")
            << "' or 1=1 --"
            << "Select * FROM tbl_Data WHERE CIM like '%'' or 1=1 --%' or DATUM like '%'' or 1=1 "
               "--%' or VERS like '%'' or 1=1 --%'";
        QTest::newRow("wildcards and blanks kept")
            << " %_ "
            << "Select * FROM tbl_Data WHERE CIM like '% %_ %' or DATUM like '% %_ %' or VERS like "
               "'% %_ %'";
    }
    void statementText()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, statement);
        QCOMPARE(statements::search(phrase), statement);
        QCOMPARE(statements::listAll(), QString("Select * from tbl_Data"));
    }

    void hitCounts_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("hits");
        QTest::newRow("empty") << "" << 406;
        QTest::newRow("blank") << " " << 406;
        QTest::newRow("percent") << "%" << 406;
        QTest::newRow("underscore") << "_" << 406;
        QTest::newRow("1847") << "1847" << 17;
        QTest::newRow("méh") << "méh" << 23;
        QTest::newRow("Méh") << "Méh" << 23;
        // É and é differ for LIKE while M and m do not, so Méh finds the same 23 rows as méh but
        // MÉH finds 1.
        QTest::newRow("MÉH") << "MÉH" << 1;
        QTest::newRow("single quote") << "'" << 0;
        QTest::newRow("quote in a word") << "szív'" << 0;
        QTest::newRow("breakout attempt") << "' or 1=1 --" << 0;
    }
    void hitCounts()
    {
        QFETCH(QString, phrase);
        QFETCH(int, hits);
        TFDQuery query(m_db->connection);
        query.open();
        statements::swap(query, statements::search(phrase));
        // Read before azOf fetches the rest, so recordCount has to give the full number of hits
        // and not just the rows fetched so far.
        QCOMPARE(query.recordCount(), hits);
        const QList<qint64> keys = azOf(query);
        QCOMPARE(keys.size(), hits);
        QVERIFY(std::is_sorted(keys.begin(), keys.end()));
        QCOMPARE(keys, referenceAz(m_db->connection.handle(), phrase));

        statements::swap(query, statements::listAll());
        QCOMPARE(query.recordCount(), 406);
        QCOMPARE(query.fieldByName("AZ").toLongLong(), 3178);
    }

    void caseFoldsAsciiOnly()
    {
        TFDQuery query(m_db->connection);
        // The query was not opened before, so swap has to open it by itself.
        statements::swap(query, statements::search("méh"));
        const QList<qint64> lower = azOf(query);
        statements::swap(query, statements::search("Méh"));
        QCOMPARE(azOf(query), lower);
        statements::swap(query, statements::search("MÉH"));
        QCOMPARE(azOf(query).size(), 1);
    }

    // SQLite refuses a LIKE pattern over 50,000 bytes; the pattern is the
    // phrase plus two '%', counted in UTF-8 after the quotes are undoubled.
    void patternLengthLimit_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("runs");
        QTest::newRow("49,998 ASCII bytes") << QString(49998, 'q') << true;
        QTest::newRow("49,999 ASCII bytes") << QString(49999, 'q') << false;
        // Each é is two bytes: 24,999 × 2 + 2 = 50,000, just at the limit. The q in the next row
        // makes 50,001.
        QTest::newRow("24,999 é, 49,998 bytes") << QString(24999, QChar(0xe9)) << true;
        QTest::newRow("24,999 é and q, 49,999 bytes") << QString(24999, QChar(0xe9)) + 'q' << false;
        // The statement text holds twice as many quotes, 99,996 for each pattern, yet it runs,
        // because the limit applies to the parsed pattern.
        QTest::newRow("49,998 quotes") << QString(49998, '\'') << true;
        QTest::newRow("49,999 quotes") << QString(49999, '\'') << false;
    }
    void patternLengthLimit()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, runs);
        TFDQuery query(m_db->connection);
        query.open();
        // Created after open, so it records only the signals that swap causes.
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        const QString statement = statements::search(phrase);
        if (runs) {
            statements::swap(query, statement);
            QVERIFY(query.active());
            QCOMPARE(query.recordCount(), 0);
            return;
        }
        try {
            statements::swap(query, statement);
            QFAIL("the search ran");
        } catch (const DataError &error) {
            QCOMPARE(error.message(), QString("LIKE or GLOB pattern too complex"));
        }
        // A failed swap leaves the query closed, with no current row and nothing fetched, but
        // holding the new statement's text.
        QVERIFY(!query.active());
        QCOMPARE(query.recNo(), -1);
        QCOMPARE(query.fetchedCount(), 0);
        QCOMPARE(query.sql(), statement);
        QCOMPARE(active.count(), 1); // the close, no open
        QCOMPARE(active.at(0).at(0).toBool(), false);

        // The reset works after the failure.
        statements::swap(query, statements::listAll());
        QCOMPARE(query.recordCount(), 406);
    }

    void swapRunsEvenWithTheSameText()
    {
        TFDQuery query(m_db->connection);
        query.open();
        // Moves off the first row and fetches beyond the first batch, so that the return to row 0
        // and to 50 fetched rows below proves a fresh run.
        query.moveTo(7);
        query.fetchMore();
        QSignalSpy active(&query, &TFDQuery::activeChanged);
        statements::swap(query, query.sql());
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QCOMPARE(active.at(1).at(0).toBool(), true);
        QCOMPARE(query.recNo(), 0);
        QVERIFY(query.bof());
        QCOMPARE(query.fetchedCount(), 50);
        QCOMPARE(query.recordCount(), 406);
    }

    void quotedEqualsBound()
    {
        // The poems hold no straight quote, '%' or '_'; a few rows that do
        // let quoted phrases find something, so the quoting is tried on hits.
        QCOMPARE(sqlite3_exec(
                     m_db->connection.handle(),
                     "INSERT INTO tbl_Data (CIM, VERS, DATUM) VALUES"
                     " ('O''BRIEN', 'it''s 100% sure: a_b, ''quoted'' and '''' twice', '(1847'')'),"
                     " ('SZÁZ%', 'száz_öt\u00a0''Méh''', ''),"
                     " ('''', '''''', '''')",
                     nullptr, nullptr, nullptr),
                 SQLITE_OK);
        TFDQuery query(m_db->connection);
        query.open();
        query.fetchAll();
        // The texts are copied out first, because the loop below replaces the query's rows with
        // each swap.
        QStringList texts;
        for (int row = 0; row < query.fetchedCount(); ++row) {
            for (int column : {0, 1, 2})
                texts << query.value(row, column).toString();
        }

        PhraseMaker maker(texts);
        int withHits = 0;
        int without = 0;
        int withQuote = 0;
        int quoteHits = 0;
        for (int n = 0; n < 2500; ++n) {
            const QString phrase = maker.next();
            try {
                statements::swap(query, statements::search(phrase));
            } catch (const DataError &error) {
                QFAIL(qPrintable(
                    QString("phrase %1 \"%2\": %3").arg(n).arg(phrase, error.message())));
            }
            const QList<qint64> ours = azOf(query);
            const QList<qint64> reference = referenceAz(m_db->connection.handle(), phrase);
            // Compares the lists in order, so the same keys in a different order fail as well.
            // Neither statement has an ORDER BY.
            if (ours != reference) {
                QFAIL(qPrintable(QString("phrase %1 \"%2\": %3 rows, reference %4")
                                     .arg(n)
                                     .arg(phrase)
                                     .arg(ours.size())
                                     .arg(reference.size())));
            }
            // Checks the reported count on 100 of the 2,500 phrases, for n = 0, 25 and so on to
            // 2475.
            if (n % 25 == 0)
                QCOMPARE(query.recordCount(), ours.size());
            (ours.isEmpty() ? without : withHits)++;
            withQuote += phrase.contains(QLatin1Char('\''));
            quoteHits += phrase.contains(QLatin1Char('\'')) && !ours.isEmpty();
        }
        qInfo("%d phrases with hits, %d without, %d with a single quote (%d of them with hits)",
              withHits, without, withQuote, quoteHits);
        // The phrases must exercise both outcomes and the quoting.
        QVERIFY2(withHits > 500, qPrintable(QString::number(withHits)));
        QVERIFY2(without > 500, qPrintable(QString::number(without)));
        QVERIFY2(withQuote > 300, qPrintable(QString::number(withQuote)));
        // The bound is low because a quote has to match literally, and only the three rows
        // inserted above contain one.
        QVERIFY2(quoteHits >= 10, qPrintable(QString::number(quoteHits)));
    }

private:
    std::optional<ConnectedCollection> m_db;
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDataSearch)
#include "tst_datasearch.moc"
