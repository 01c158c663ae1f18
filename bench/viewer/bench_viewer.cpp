// The poem viewer and the list grid against the bare Qt widgets. Each
// "<case>/zelmor" does through the program's own classes what "<case>/bare"
// does with a plain QPlainTextEdit or QTableView of the same settings; the
// ratio of each pair (CPU time: the machine may be shared) is printed at the
// end, the goal being 1.2 at most.
//
//   open longest:     the query moves onto the longest poem while the viewer
//                     is hidden, then the viewer opens modally and paints.
//   step onto + off:  the navigator's Next onto the longest poem and Prior
//                     off it again, the viewer open.
//   grid to last row: the current row walked from the first row to the
//                     last one, one row at a time, painting as it goes.
//   word command:     what a screen reader asks of the text at one
//                     Ctrl+Right in the middle of the longest poem: the
//                     words at the new and the old caret, their text and
//                     the caret's line (the program's text interface
//                     against Qt's own).
#include "MemoAccessible.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TDataSource.h"
#include "TFDConnection.h"
#include "TFDQuery.h"
#include "Unit2.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// The collection, copied once into a temporary working directory.
struct Collection
{
    Collection()
    {
        QDir::setCurrent(dir.path());
        const QString path = dir.filePath(QStringLiteral("Zelmor.db"));
        QFile::copy(QStringLiteral(ZELMOR_DB_FILE), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        connection.setDatabase(path);
        connection.connect();
        query = std::make_unique<TFDQuery>(connection);
        source.setDataSet(query.get());
        query->open();
        query->fetchAll();
        qsizetype best = 0;
        for (int row = 0; row < query->fetchedCount(); ++row) {
            const qsizetype length = query->value(row, query->fieldIndex("VERS")).toString().size();
            if (length > best) {
                best = length;
                longest = row;
            }
        }
    }

    QString text(int row) const { return query->value(row, query->fieldIndex("VERS")).toString(); }

    QTemporaryDir dir;
    TFDConnection connection;
    std::unique_ptr<TFDQuery> query;
    TDataSource source;
    int longest = 0;
};

Collection &collection()
{
    static Collection c;
    return c;
}

// A memo set up as the viewer's Memo1, in a window of the viewer's size.
struct BareMemo
{
    BareMemo()
    {
        window.resize(410, 512);
        memo = new QPlainTextEdit(&window);
        memo->setGeometry(7, 104, 396, 292);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(15);
        memo->setFont(font);
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setUndoRedoEnabled(false);
    }
    QWidget window;
    QPlainTextEdit *memo;
};

// Runs a modal viewer until it has painted once, then closes it.
void showViewerOnce(TForm2 &form)
{
    QTimer::singleShot(0, &form, [&form] {
        form.repaint();
        form.close();
    });
    form.ShowModal();
}

void openLongestZelmor(benchmark::State &state)
{
    Collection &c = collection();
    QWidget owner;
    TForm2 form(&owner, c.query.get(), &c.source);
    for (auto _ : state) {
        state.PauseTiming();
        c.query->moveTo(c.longest - 1);
        state.ResumeTiming();
        c.query->moveTo(c.longest);
        showViewerOnce(form);
    }
}

void openLongestBare(benchmark::State &state)
{
    Collection &c = collection();
    BareMemo bare;
    const QString longest = c.text(c.longest);
    const QString before = c.text(c.longest - 1);
    for (auto _ : state) {
        state.PauseTiming();
        bare.memo->setPlainText(before);
        state.ResumeTiming();
        bare.memo->setPlainText(longest);
        bare.window.show();
        bare.window.repaint();
        bare.window.hide();
    }
}

void stepOntoAndOffZelmor(benchmark::State &state)
{
    Collection &c = collection();
    QWidget owner;
    TForm2 form(&owner, c.query.get(), &c.source);
    c.query->moveTo(c.longest - 1);
    form.show();
    QToolButton *next = form.DBNavigator1->button(TDBNavigator::Next);
    QToolButton *prior = form.DBNavigator1->button(TDBNavigator::Prior);
    for (auto _ : state) {
        next->click();
        form.repaint();
        prior->click();
        form.repaint();
    }
    benchmark::DoNotOptimize(c.query->recNo());
    form.hide();
}

void stepOntoAndOffBare(benchmark::State &state)
{
    Collection &c = collection();
    BareMemo bare;
    // The texts as stored, as the binding gives them to the memo.
    const QString longest = c.text(c.longest);
    const QString before = c.text(c.longest - 1);
    bare.window.show();
    for (auto _ : state) {
        bare.memo->setPlainText(longest);
        bare.window.repaint();
        bare.memo->setPlainText(before);
        bare.window.repaint();
    }
    bare.window.hide();
}

void gridToLastRowZelmor(benchmark::State &state)
{
    Collection &c = collection();
    TDBGrid grid;
    grid.resize(667, 479);
    grid.setDataSource(&c.source);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        c.query->close();
        c.query->open();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        while (!c.query->eof()) {
            c.query->next();
            grid.viewport()->repaint();
        }
    }
    benchmark::DoNotOptimize(grid.currentIndex().row());
}

void gridToLastRowBare(benchmark::State &state)
{
    Collection &c = collection();
    c.query->fetchAll();
    QStandardItemModel model(c.query->fetchedCount(), 2);
    for (int row = 0; row < c.query->fetchedCount(); ++row) {
        model.setItem(
            row, 0, new QStandardItem(c.query->value(row, c.query->fieldIndex("CIM")).toString()));
        model.setItem(
            row, 1,
            new QStandardItem(c.query->value(row, c.query->fieldIndex("DATUM")).toString()));
    }
    QTableView view;
    view.resize(667, 479);
    view.setModel(&model);
    view.setColumnWidth(0, 410);
    view.setColumnWidth(1, 220);
    view.verticalHeader()->setDefaultSectionSize(18);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        view.setCurrentIndex(model.index(0, 0));
        view.scrollToTop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int row = 1; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            view.setCurrentIndex(index);
            view.scrollTo(index);
            view.viewport()->repaint();
        }
    }
    benchmark::DoNotOptimize(view.currentIndex().row());
}

// The questions of one word command, the caret in the longest poem's middle
// line, moved there by the word before.
void askWordCommand(QAccessibleTextInterface *text, int caret, int before)
{
    int start = 0, end = 0, lineStart = 0, lineEnd = 0;
    benchmark::DoNotOptimize(text->characterCount());
    benchmark::DoNotOptimize(text->textAtOffset(caret, QAccessible::WordBoundary, &start, &end));
    benchmark::DoNotOptimize(text->textAtOffset(before, QAccessible::WordBoundary, &start, &end));
    benchmark::DoNotOptimize(text->text(before, caret));
    benchmark::DoNotOptimize(
        text->textAtOffset(caret, QAccessible::LineBoundary, &lineStart, &lineEnd));
}

// The longest poem in a bare memo, its caret on the middle line's second
// word.
int longestWithCaretInTheMiddle(BareMemo &bare)
{
    Collection &c = collection();
    bare.memo->setPlainText(c.text(c.longest));
    const QTextBlock middle = bare.memo->document()->findBlockByNumber(
        bare.memo->document()->blockCount() / 2);
    const int word = int(middle.text().indexOf(u' ')) + 1;
    QTextCursor cursor(middle);
    cursor.setPosition(middle.position() + word);
    bare.memo->setTextCursor(cursor);
    return cursor.position();
}

void wordCommandZelmor(benchmark::State &state)
{
    BareMemo bare;
    const int caret = longestWithCaretInTheMiddle(bare);
    MemoAccessible text(bare.memo);
    for (auto _ : state)
        askWordCommand(&text, caret, caret - 1);
}

void wordCommandBare(benchmark::State &state)
{
    BareMemo bare;
    const int caret = longestWithCaretInTheMiddle(bare);
    // Qt's own interface: nothing here installs the program's kinds.
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(bare.memo)->textInterface();
    for (auto _ : state)
        askWordCommand(text, caret, caret - 1);
}

} // namespace

int main(int argc, char **argv)
{
    // Windows are drawn off screen unless a platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchmark::RegisterBenchmark("open longest/zelmor", openLongestZelmor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open longest/bare", openLongestBare)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("step onto + off/zelmor", stepOntoAndOffZelmor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("step onto + off/bare", stepOntoAndOffBare)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grid to last row/zelmor", gridToLastRowZelmor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("grid to last row/bare", gridToLastRowBare)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("word command/zelmor", wordCommandZelmor)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("word command/bare", wordCommandBare)
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("bare", RatioReporter::Figure::CpuTime, 1.2);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
