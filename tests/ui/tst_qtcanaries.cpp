// Canaries for the places where the program stands in for Qt: each asks
// Qt's own interface the question that made the stand-in necessary, and
// fails, saying the stand-in can go, once Qt answers it right.
//
// - LineEditAccessible: Qt 6.4's text interface of a line edit never
//   returns when asked for the word or sentence at the end of its text. The
//   question is asked in a child process, which is given a few seconds once
//   it is ready to ask.
// - TDBGridAccessible: Qt's table interface of a view counts the rows the
//   model has fetched, not the rows of the result set.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "ConnectedCollection.h"
#include "SearchStatement.h"
#include "TDBGridModel.h"
#include "TDataSource.h"
#include "TFDQuery.h"

namespace {

const char *const AskArgument = "--ask-qt-line-edit";
constexpr int AnswerWithinMs = 3000;

// In the child: asks Qt's own line-edit interface for the piece of kind
// `boundary` at the end of "méh" and prints it.
int askQtLineEdit(int argc, char **argv, const char *boundary)
{
    QApplication app(argc, argv);
    QLineEdit edit(QStringLiteral("méh"));
    QAccessibleInterface *qtOwn = QAccessible::queryAccessibleInterface(&edit);
    QAccessibleTextInterface *text = qtOwn ? qtOwn->textInterface() : nullptr;
    if (!text)
        return 2;
    const auto type = QByteArray(boundary) == "sentence" ? QAccessible::SentenceBoundary
                                                         : QAccessible::WordBoundary;
    std::printf("asking\n");
    std::fflush(stdout);
    int start = -1, end = -1;
    const QString piece = text->textAtOffset(static_cast<int>(edit.text().size()), type, &start,
                                             &end);
    std::printf("answered %d %d %s\n", start, end, piece.toUtf8().constData());
    return 0;
}

} // namespace

class TestQtCanaries : public QObject
{
    Q_OBJECT

private slots:
    void lineEditTextAtTheEnd_data()
    {
        QTest::addColumn<QString>("boundary");
        QTest::newRow("word") << "word";
        QTest::newRow("sentence") << "sentence";
    }

    void lineEditTextAtTheEnd()
    {
        QFETCH(QString, boundary);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(AskArgument), boundary});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // Its start-up has time of its own; the question, a few seconds.
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(30000);
        QCOMPARE(child.readLine().trimmed(), QByteArray("asking"));
        const bool answered = child.waitForFinished(AnswerWithinMs);
        if (!answered) {
            child.kill();
            child.waitForFinished();
            return; // still loops: LineEditAccessible stays
        }
        QFAIL(qPrintable(QStringLiteral("Qt's own line-edit interface now answers (%1): "
                                        "LineEditAccessible can go, and Accessibility.cpp's "
                                        "factory with it")
                             .arg(QString::fromUtf8(child.readAll().trimmed()))));
    }

    void viewTableCountsTheWholeResultSet()
    {
        ConnectedCollection db;
        TFDQuery query(db.connection);
        TDataSource source;
        source.setDataSet(&query);
        TDBGridModel model({{QStringLiteral("CIM"), QStringLiteral("Cím")}});
        model.setDataSource(&source);
        QTableView view;
        view.setModel(&model);
        query.open();
        const int total = query.recordCount();
        QVERIFY(query.canFetchMore()); // the case the stand-in is for

        QAccessibleInterface *qtOwn = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(qtOwn);
        QAccessibleTableInterface *table = qtOwn->tableInterface();
        QVERIFY(table);
        const int told = table->rowCount();
        QVERIFY2(told != total,
                 qPrintable(QStringLiteral("Qt's own table interface now tells all %1 rows: "
                                           "TDBGridAccessible can go")
                                .arg(total)));
        QCOMPARE(told, query.fetchedCount());
        query.close();
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == AskArgument)
        return askQtLineEdit(1, argv, argv[2]);
    QApplication app(argc, argv);
    TestQtCanaries test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtcanaries.moc"
