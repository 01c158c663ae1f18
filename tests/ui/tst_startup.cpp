// The start-up sequence: a normal start and each failing step, with its own
// text, no main window and nothing after the box.

#include "ShellTestSupport.h"

#include "TDBGrid.h"
#include "TFDQuery.h"
#include "TLabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <utility>

#include <sqlite3.h>

namespace {

// Counts the Show events a widget receives.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Runs `atPaint` at the first paint of the widget it watches.
class FirstPaint : public QObject
{
public:
    std::function<void()> atPaint;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && atPaint)
            std::exchange(atPaint, nullptr)();
        return false;
    }
};

} // namespace

class StartupTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void normalStart();
    void leftOverFileIsReplaced();
    void leftOverOfKilledWriter_data();
    void leftOverOfKilledWriter();
    void failingStep_data();
    void failingStep();
    void secondCopy();
#ifndef Q_OS_WIN // Windows does not remove a folder that a process works in
    void workingDirectoryGone();
#endif
    void laterStepErrorGoesToReport();
    void hiddenPartsFollowFirstPicture();
    void actingBeforeHiddenParts_data();
    void actingBeforeHiddenParts();
    void handlerErrorGoesToReport();
};

void StartupTest::normalStart()
{
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form1{boxes};
    QCOMPARE(form1.PageControl1->currentIndex(), 2); // the layout's active page
    ShowCounter introShows;
    form1.TabSheet3->installEventFilter(&introShows);
    int steps = 0;
    bool visibleDuringStartup = false;
    connect(&form1, &TForm1::startupStepDone, [&](int) {
        ++steps;
        const QWindow *window = form1.windowHandle();
        if (form1.isVisible() || (window && window->isVisible()))
            visibleDuringStartup = true;
    });

    form1.show();
    QCOMPARE(steps, 9);
    QVERIFY2(!visibleDuringStartup, "the window was visible before the start-up sequence ended");
    QVERIFY(form1.startedUp());
    QVERIFY(form1.isVisible());
    QVERIFY(boxes.failures.isEmpty());
    QVERIFY(boxes.reports.isEmpty());

    QCOMPARE(form1.v_prdir, QDir::toNativeSeparators(QDir::currentPath()));
    form1.makeHiddenParts(); // the search page, as it is when first seen
    QCOMPARE(form1.Edit1->text(), QString());
    QCOMPARE(form1.Label12->text(), QStringLiteral("406"));
    QVERIFY(form1.FDQuery1->active());
    QCOMPARE(form1.FDQuery1->recordCount(), 406);
    QCOMPARE(form1.PageControl1->currentIndex(), 0);

    runLoop(50);
    QCOMPARE(introShows.shows, 0); // the introduction page was never shown
    QVERIFY(!form1.TabSheet3->isVisible());

    const QByteArray written = fileBytes(dir.database());
    QCOMPARE(written.size(), embeddedCollection().size());
    QVERIFY(written == embeddedCollection());
}

void StartupTest::leftOverFileIsReplaced()
{
    WorkFolder dir;
    BoxRecorder boxes;
    for (const QByteArray &leftOver : {QByteArray("short"), QByteArray(3 * 1024 * 1024, 'x')}) {
        QFile file(dir.database());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(leftOver);
        file.close();

        TForm1 form1{boxes};
        form1.show();
        QVERIFY(form1.startedUp());
        QVERIFY(fileBytes(dir.database()) == embeddedCollection());
    }
    QVERIFY(boxes.failures.isEmpty());
}

void StartupTest::leftOverOfKilledWriter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("leftOver");
    QTest::newRow("hot rollback journal")
        << QStringLiteral("journal") << QStringLiteral("-journal");
    QTest::newRow("WAL with a committed change") << QStringLiteral("wal") << QStringLiteral("-wal");
}

// Another program changed the first title in a Zelmor.db of this directory
// and was killed mid-transaction: what it left beside the file must not
// reach the freshly written collection, which SQLite would play it into at
// the first read.
void StartupTest::leftOverOfKilledWriter()
{
    QFETCH(QString, mode);
    QFETCH(QString, leftOver);

    WorkFolder dir;
    BoxRecorder boxes;
    QString firstTitle;
    {
        TForm1 form1{boxes};
        form1.show();
        QVERIFY(form1.startedUp());
        firstTitle = form1.FDQuery1->fieldByName(QStringLiteral("CIM")).toString();
    }
    QVERIFY(!firstTitle.isEmpty());
    QVERIFY(QFile::exists(dir.database())); // no shutdown steps ran: the file stays

    QProcess writer;
    writer.start(QStringLiteral(KILLED_WRITER), {dir.database(), QStringLiteral("ELAVULT"), mode});
    QVERIFY(writer.waitForReadyRead(20000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
    writer.kill(); // SIGKILL or TerminateProcess: no rollback, no checkpoint
    QVERIFY(writer.waitForFinished(5000));
    QVERIFY2(QFileInfo(dir.database() + leftOver).size() > 0, "the writer left nothing behind");

    TForm1 form1{boxes};
    form1.show();
    QVERIFY(form1.startedUp());
    QVERIFY(boxes.failures.isEmpty());
    QCOMPARE(form1.FDQuery1->fieldByName(QStringLiteral("CIM")).toString(), firstTitle);
    const QModelIndex firstCell = form1.DBGrid1->model()->index(0, 0);
    QCOMPARE(firstCell.data().toString(), firstTitle);
    QVERIFY(fileBytes(dir.database()) == embeddedCollection());
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QVERIFY2(!QFile::exists(dir.database() + QLatin1String(suffix)), suffix);
}

using Arrange = std::function<void(const WorkFolder &dir, TForm1 &form1)>;
Q_DECLARE_METATYPE(Arrange)

void StartupTest::failingStep_data()
{
    QTest::addColumn<Arrange>("arrange");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fileStays");

#ifndef Q_OS_WIN // Wine lets its user write every folder it maps
    // Step 3: root may write anywhere on disk, but not into /proc.
    QTest::newRow("working directory not writable")
        << Arrange([](const WorkFolder &, TForm1 &) { QDir::setCurrent(QStringLiteral("/proc")); })
        << QStringLiteral("Hiba történt - 2 !") << false;
#endif
    QTest::newRow("a directory named Zelmor.db")
        << Arrange([](const WorkFolder &dir, TForm1 &) { QDir().mkdir(dir.database()); })
        << QStringLiteral("Hiba történt - 2 !") << false;
    // A left-over beside the file that cannot be removed could still be
    // played into it. The file written before that is taken away again.
    QTest::newRow("a directory named Zelmor.db-journal")
        << Arrange([](const WorkFolder &dir, TForm1 &) {
               QVERIFY(QDir().mkpath(dir.database() + QStringLiteral("-journal/x")));
           })
        << QStringLiteral("Hiba történt - 2 !") << false;

    // Step 4: the file vanishes between the write and the test. Moved away
    // rather than deleted: Windows keeps a deleted file that is still open
    // (the claim) under its name until it is closed.
    QTest::newRow("file gone after the write") << Arrange([](const WorkFolder &dir, TForm1 &form1) {
        QObject::connect(&form1, &TForm1::startupStepDone, [path = dir.database()](int step) {
            if (step == 3)
                QFile::rename(path, path + QStringLiteral(".moved"));
        });
    }) << QStringLiteral("Nem található az adatállomány !")
                                               << false;

    // Step 5: a file that is no database, put in its place after the test.
    QTest::newRow("file replaced by no database") << Arrange(
        [](const WorkFolder &dir, TForm1 &form1) {
            QObject::connect(&form1, &TForm1::startupStepDone, [path = dir.database()](int step) {
                if (step != 4)
                    return;
                QFile file(path);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(QByteArray(8192, 'x'));
            });
        }) << QStringLiteral("Adatállomány nem nyitható meg !")
                                                  << true;

    // Step 6: the query's statement names a table the database lacks.
    QTest::newRow("statement fails") << Arrange([](const WorkFolder &, TForm1 &form1) {
        form1.FDQuery1->setSQL(QStringLiteral("Select * from tbl_Missing"));
    }) << QStringLiteral("Lekérdezés nem hajtható végre !")
                                     << true;
}

void StartupTest::failingStep()
{
    QFETCH(Arrange, arrange);
    QFETCH(QString, text);
    QFETCH(bool, fileStays);

    WorkFolder dir;
    BoxRecorder boxes;
    QString expectedFile;
    {
        TForm1 form1{boxes};
        arrange(dir, form1);
        if (QTest::currentTestFailed())
            return;
        expectedFile = QDir::currentPath() + QStringLiteral("/Zelmor.db");

        form1.show();
        QDir::setCurrent(dir.path());
        QCOMPARE(boxes.failures, QStringList{text});
        QVERIFY(!form1.startedUp());
        QVERIFY(!form1.isVisible());
        QVERIFY(form1.windowHandle() == nullptr || !form1.windowHandle()->isVisible());
        QCOMPARE(boxes.questions, 0);
        QVERIFY(boxes.reports.isEmpty());
        // No later step ran: the search page, made now, is as the layout left it.
        form1.makeHiddenParts();
        QCOMPARE(form1.Edit1->text(), QStringLiteral("Edit1"));
        QCOMPARE(form1.Label12->text(), QStringLiteral("0"));
        QCOMPARE(form1.PageControl1->currentIndex(), 2);

        form1.show(); // stays hidden for good, and nothing runs again
        QVERIFY(!form1.isVisible());
    }
    // The windows are gone as at the program's end: nothing else was asked
    // or shown, and a file that step 3 wrote stays.
    QCOMPARE(boxes.failures.size(), 1);
    QCOMPARE(boxes.questions, 0);
    QVERIFY2(QFileInfo(expectedFile).isFile() == fileStays, qPrintable(expectedFile));
}

#ifndef Q_OS_WIN
// A working directory removed before the start: the general report with the
// system's reason, no failure box, no window, no file anywhere.
void StartupTest::workingDirectoryGone()
{
    WorkFolder dir;
    BoxRecorder boxes;
    const QString gone = dir.path() + QStringLiteral("/gone");
    QVERIFY(QDir().mkdir(gone));
    QDir::setCurrent(gone);
    QVERIFY(QDir().rmdir(gone));
    {
        TForm1 form1{boxes};
        form1.show();
        QDir::setCurrent(dir.path());
        QVERIFY(!form1.startedUp());
        QVERIFY(!form1.isVisible());
        QCOMPARE(boxes.reports.size(), 1);
        QVERIFY(!boxes.reports.first().isEmpty());
        QVERIFY(boxes.failures.isEmpty());
        QCOMPARE(form1.PageControl1->currentIndex(), 2);
    }
    QCOMPARE(boxes.questions, 0);
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
#endif

// A second copy in the same directory: another real process runs the program
// and holds the file; this copy fails at the write and leaves it alone.
// Ending the first copy by a termination signal asks nothing and leaves the
// file.
void StartupTest::secondCopy()
{
    WorkFolder dir;
    QProcess first;
    first.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ZELMOR_GENERATED_PROGRAM), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(dir.database()).size() == embeddedCollection().size(),
                             10000);
    QTest::qWait(300); // past the connect and the query

    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        form1.show();
        QCOMPARE(boxes.failures, QStringList{QStringLiteral("Hiba történt - 2 !")});
        QVERIFY(!form1.isVisible());
    }
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(fileBytes(dir.database()) == embeddedCollection());

#ifdef Q_OS_WIN
    // Windows asks a program to end by closing its windows, which the
    // offscreen platform does not have; TerminateProcess ends it as a
    // session's end does a program that does not answer.
    first.kill();
#else
    first.terminate(); // SIGTERM
#endif
    QVERIFY(first.waitForFinished(5000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit); // killed, not ended by itself
    QVERIFY(fileBytes(dir.database()) == embeddedCollection());
}

// Steps 7 to 9 have no box of their own: an error there goes to the general
// error report, the steps after it are skipped, and the window opens. Here
// the database refuses every new statement after step 7, so the count of
// step 8 fails.
void StartupTest::laterStepErrorGoesToReport()
{
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form1{boxes};
    connect(&form1, &TForm1::startupStepDone, [&form1](int step) {
        if (step != 7)
            return;
        sqlite3_set_authorizer(
            form1.FDConnection1.handle(),
            [](void *, int, const char *, const char *, const char *, const char *) {
                return SQLITE_DENY;
            },
            nullptr);
    });
    form1.show();
    QVERIFY(boxes.failures.isEmpty());
    QCOMPARE(boxes.reports, QStringList{QStringLiteral("not authorized")});
    QVERIFY(form1.startedUp());
    QVERIFY(form1.isVisible());
    // The page the layout left in front is seen, whole.
    QVERIFY(form1.Label1 && form1.Label1->isVisible());
    QCOMPARE(form1.Label1->text(), QStringLiteral("Zelmor összes költeménye"));
    form1.makeHiddenParts();
    QCOMPARE(form1.Edit1->text(), QString());             // step 7 ran
    QCOMPARE(form1.Label12->text(), QStringLiteral("0")); // step 8 failed at the count
    QCOMPARE(form1.PageControl1->currentIndex(), 2);      // step 9 did not run
}

// The first picture is the list: the other pages' contents and the viewer
// are made after it, the viewer on the row then current.
void StartupTest::hiddenPartsFollowFirstPicture()
{
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form1{boxes};
    bool painted = false, madeBeforePicture = false;
    FirstPaint paint;
    paint.atPaint = [&] {
        painted = true;
        madeBeforePicture = form1.Edit1 || form1.Label1 || form1.Form2;
    };
    form1.installEventFilter(&paint);
    form1.show();
    QVERIFY(form1.startedUp());
    QTRY_VERIFY(form1.Form2);
    QVERIFY(painted);
    QVERIFY(!madeBeforePicture);
    QVERIFY(form1.Edit1 && form1.Label1);
    QCOMPARE(form1.Edit1->text(), QString());
    QCOMPARE(form1.Label12->text(), QStringLiteral("406"));
    QCOMPARE(form1.Form2->Label1->text(),
             form1.FDQuery1->fieldByName(QStringLiteral("CIM")).toString());
    QVERIFY(!form1.Form2->isVisible());
    QVERIFY(!form1.TabSheet2->isVisible());
    QVERIFY(!form1.TabSheet3->isVisible());
}

namespace {

QString described(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()) + u':' + object->objectName();
}

// An accessible object and those under it: role, name, description, value,
// the states a reader tells, and the objects it names as related.
void describe(QAccessibleInterface *iface, int depth, QStringList &out)
{
    const QAccessible::State state = iface->state();
    QStringList related;
    for (const auto &[other, relation] : iface->relations())
        related << QString::number(int(relation)) + u'>' + other->text(QAccessible::Name);
    out << QString(depth, u' ') + QString::number(iface->role()) + u'|'
               + iface->text(QAccessible::Name) + u'|' + iface->text(QAccessible::Description)
               + u'|' + iface->text(QAccessible::Value) + u'|' + QString::number(state.invisible)
               + QString::number(state.focusable) + QString::number(state.disabled) + u'|'
               + related.join(u',');
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *child = iface->child(i))
            describe(child, depth + 1, out);
    }
}

// What a keyboard user and a screen reader meet: with each page in front,
// the controls Tab reaches, in order; the search and introduction pages'
// and the viewer's accessible objects; every shortcut and where it acts.
QStringList whatIsMet(TForm1 &form)
{
    QStringList met;
    for (int page = 0; page < 3; ++page) {
        form.selectPage(page);
        met << QStringLiteral("page %1:").arg(page);
        for (QWidget *w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && !w->focusProxy()
                && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                met << described(w);
        }
    }
    met << QStringLiteral("viewer:");
    for (QWidget *w = form.Form2->nextInFocusChain(); w != form.Form2; w = w->nextInFocusChain())
        met << described(w) + QString::number(w->focusPolicy());
    for (QWidget *root :
         {static_cast<QWidget *>(form.TabSheet2), static_cast<QWidget *>(form.TabSheet3),
          static_cast<QWidget *>(form.Form2)})
        describe(QAccessible::queryAccessibleInterface(root), 0, met);
    for (const QShortcut *shortcut : form.findChildren<QShortcut *>())
        met << shortcut->key().toString() + u' ' + QString::number(shortcut->context()) + u' '
                   + described(shortcut->parent());
    return met;
}

using Act = std::function<void(TForm1 &)>;
using FocusOf = std::function<QWidget *(TForm1 &)>;

} // namespace

void StartupTest::actingBeforeHiddenParts_data()
{
    QTest::addColumn<Act>("act");
    QTest::addColumn<int>("page");
    QTest::addColumn<FocusOf>("focus");
    QTest::addColumn<bool>("opensViewer");

    const FocusOf grid = [](TForm1 &f) -> QWidget * { return f.DBGrid1; };
    const FocusOf tabs = [](TForm1 &f) -> QWidget * { return f.PageControl1->tabBar(); };
    QTest::newRow("menu Keresés from the list") << Act([](TForm1 &f) {
        f.DBGrid1->setFocus();
        f.Keress1->trigger();
    }) << 1 << FocusOf([](TForm1 &f) -> QWidget * { return f.Edit1; })
                                                << false;
    QTest::newRow("menu Bemutatkozás from the list") << Act([](TForm1 &f) {
        f.DBGrid1->setFocus();
        f.Bemutatkozs1->trigger();
    }) << 2 << FocusOf([](TForm1 &f) -> QWidget * { return f.Label5; })
                                                     << false;
    QTest::newRow("Ctrl+Tab on the tabs") << Act([](TForm1 &f) {
        f.PageControl1->tabBar()->setFocus();
        QTest::keyClick(f.PageControl1->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
    }) << 1 << tabs << false;
    QTest::newRow("Ctrl+Shift+Tab on the tabs") << Act([](TForm1 &f) {
        f.PageControl1->tabBar()->setFocus();
        QTest::keyClick(f.PageControl1->tabBar(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }) << 2 << tabs << false;
    QTest::newRow("Right twice on the tabs") << Act([](TForm1 &f) {
        f.PageControl1->tabBar()->setFocus();
        QTest::keyClick(f.PageControl1->tabBar(), Qt::Key_Right);
        QTest::keyClick(f.PageControl1->tabBar(), Qt::Key_Right);
    }) << 2 << tabs << false;
    QTest::newRow("Enter on the list") << Act([](TForm1 &f) {
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    }) << 0 << grid << true;
    QTest::newRow("double click on the list") << Act([](TForm1 &f) {
        f.DBGrid1->setFocus();
        QWidget *rows = f.DBGrid1->viewport();
        const QPoint at = f.DBGrid1->visualRect(f.DBGrid1->model()->index(1, 0)).center();
        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
    }) << 0 << grid << true;
}

// The user may act before the hidden parts are made (keys or a double click
// queued while the first picture is drawn): what they act on is made at
// once, and everything a keyboard user or a screen reader meets is as if it
// had all been made at start.
void StartupTest::actingBeforeHiddenParts()
{
    QFETCH(Act, act);
    QFETCH(int, page);
    QFETCH(FocusOf, focus);
    QFETCH(bool, opensViewer);

    QStringList met[2];
    for (const bool madeFirst : {true, false}) {
        WorkFolder dir;
        BoxRecorder boxes;
        TForm1 form1{boxes};
        form1.show();
        QVERIFY(form1.startedUp());
        if (madeFirst)
            form1.makeHiddenParts();
        else
            QVERIFY(!form1.Edit1 && !form1.Label1 && !form1.Form2); // nothing ran the loop yet
        bool viewerOpened = false;
        QString viewerTitle;
        if (opensViewer) {
            QTimer::singleShot(0, &form1, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                viewerOpened = modal && modal == form1.Form2;
                if (viewerOpened)
                    viewerTitle = form1.Form2->Label1->text();
                if (modal)
                    modal->close();
            });
        }
        act(form1);
        QCOMPARE(form1.PageControl1->currentIndex(), page);
        QCOMPARE(form1.focusWidget(), focus(form1));
        if (page == 1) {
            QVERIFY(form1.Edit1->isVisible());
            QCOMPARE(form1.Edit1->text(), QString());
            QCOMPARE(form1.Label12->text(), QStringLiteral("406"));
            QCOMPARE(form1.Edit1->font().bold(), true);
        } else if (page == 2) {
            QVERIFY(form1.Label5->isVisible());
            QVERIFY(form1.Label5->text().startsWith(QStringLiteral("E-mail: ")));
        }
        if (opensViewer) {
            QVERIFY(viewerOpened);
            QCOMPARE(viewerTitle, form1.FDQuery1->fieldByName(QStringLiteral("CIM")).toString());
            QVERIFY(!form1.Form2->isVisible());
        }
        form1.makeHiddenParts(); // what the act left, to compare the whole
        met[madeFirst] = whatIsMet(form1);
    }
    QCOMPARE(met[false], met[true]);
}

namespace {
class Throwing : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("database is locked");
        return QObject::event(event);
    }
};
} // namespace

// An error that escapes an event handler reaches the error report with its
// own text instead of unwinding through Qt.
void StartupTest::handlerErrorGoesToReport()
{
    Throwing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(std::exchange(escaped.reports, {}), QStringList{QStringLiteral("database is locked")});
}

ZELMOR_SHELL_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
