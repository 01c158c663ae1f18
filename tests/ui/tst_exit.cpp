// The two ways of ending the program behind the exit question, with the
// question recorded and with the real box, and the ends that ask nothing.
// The real box on its own is tests/app/tst_boxes.cpp's.

#include "ShellTestSupport.h"

#include "SystemEffects.h"
#include "TDBGrid.h"
#include "TFDQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>

#ifdef Q_OS_WIN
#include "SystemQuestionBox.h"
#endif

namespace {

const QString ExitPrompt = QStringLiteral("Program használatásan befejezése ?");

enum class Path { CloseBox, Menu };

// Runs Kilépés as the menu does, inside the application's own loop, and
// returns that loop's exit code: 0 when the command ended the program, -7
// when the loop had to be ended from outside.
int runKilepes(TForm1 &form)
{
    QTimer::singleShot(0, &form, [&form] { form.Kilps1->trigger(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-7); });
    guard.start(1500);
    const int code = QCoreApplication::exec();
    guard.stop();
    return code;
}

} // namespace

Q_DECLARE_METATYPE(Path)

class ExitTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void exitPaths_data();
    void exitPaths();
    void promptKeptWhileAsked();
    void kilepesWithRealBoxAsksOnce();
    void sessionEndAsksNothing();
};

void ExitTest::exitPaths_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("panelAfterNo");

    QTest::newRow("close box, Yes") << Path::CloseBox << true << QString();
    QTest::newRow("close box, No") << Path::CloseBox << false << ExitPrompt;
    QTest::newRow("Kilépés, Yes") << Path::Menu << true << QString();
    QTest::newRow("Kilépés, No") << Path::Menu << false << QString();
}

void ExitTest::exitPaths()
{
    QFETCH(Path, path);
    QFETCH(bool, yes);
    QFETCH(QString, panelAfterNo);

    WorkFolder dir;
    BoxRecorder boxes({yes});
    TForm1 form1{boxes};
    form1.show();
    QVERIFY(form1.startedUp());
    form1.StatusPanel0->setText(QStringLiteral("előtte"));

    if (path == Path::CloseBox) {
        const bool closed = form1.close();
        QCOMPARE(closed, yes);
        QCOMPARE(form1.isVisible(), !yes);
    } else {
        const int code = runKilepes(form1);
        QCOMPARE(code, yes ? 0 : -7); // Yes ends the loop itself
        QVERIFY(form1.isVisible());   // never through the close event
    }

    QCOMPARE(boxes.questions, 1);
    QCOMPARE(boxes.promptsSeen, QStringList{ExitPrompt}); // while the question was open
    QVERIFY(boxes.failures.isEmpty());
    QVERIFY(boxes.reports.isEmpty());

    if (yes) {
        QCOMPARE(form1.StatusPanel0->text(), QString());
        QVERIFY(!form1.FDQuery1->active());
        QVERIFY(!form1.FDConnection1.connected());
        QVERIFY2(!QFileInfo::exists(dir.database()), "no file after Yes");
    } else {
        QCOMPARE(form1.StatusPanel0->text(), panelAfterNo);
        QVERIFY(form1.isVisible());
        QVERIFY(form1.FDQuery1->active());
        QVERIFY(fileBytes(dir.database()) == embeddedCollection());
    }
}

// The question may be a box that is no window of Qt's (the system's own, on
// Windows): while it is up, the pointer crosses a control with a hint and the
// loop falls idle, yet the hint line keeps the exit prompt.
void ExitTest::promptKeptWhileAsked()
{
    struct Wandering : BoxRecorder
    {
        using BoxRecorder::BoxRecorder;
        bool confirmExit(QWidget *owner) override
        {
            auto *form = qobject_cast<TForm1 *>(owner->window());
            QWidget *grid = form->DBGrid1->viewport();
            QTest::mouseMove(grid, grid->rect().center());
            runLoop(300);
            return BoxRecorder::confirmExit(owner);
        }
    };

    WorkFolder dir;
    Wandering boxes({false});
    TForm1 form1{boxes};
    showStarted(form1);
    QWidget *tabs = form1.PageControl1->tabBar();
    QTest::mouseMove(tabs, tabs->rect().center());
    runLoop(100);

    QVERIFY(!form1.close());
    QCOMPARE(boxes.promptsSeen, QStringList{ExitPrompt});
}

// Kilépés, the real box, Enter: one question, the program ends, no file.
void ExitTest::kilepesWithRealBoxAsksOnce()
{
    WorkFolder dir;
    SystemEffects real;
    TForm1 form1{real};
    form1.show();
    QVERIFY(form1.startedUp());

    int boxesSeen = 0;
    QTimer answerer;
#ifdef Q_OS_WIN
    HWND answered = nullptr;
    connect(&answerer, &QTimer::timeout, [&boxesSeen, &answered] {
        const HWND box = systembox::find();
        if (box && box != answered) {
            ++boxesSeen;
            answered = box;
            systembox::press(box, VK_RETURN);
        }
    });
#else
    connect(&answerer, &QTimer::timeout, [&boxesSeen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxesSeen;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
#endif
    answerer.start(20);
    const int code = runKilepes(form1);
    QTest::qWait(100); // a second question would come now
    answerer.stop();

    QCOMPARE(code, 0);
    QCOMPARE(boxesSeen, 1);
    QVERIFY(!QFileInfo::exists(dir.database()));
}

// The desktop session ends: the session manager's "die" reaches the
// application as a quit request, and Qt closes every window. The window
// closes without a question and the file stays for the next start.
void ExitTest::sessionEndAsksNothing()
{
    WorkFolder dir;
    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        form1.show();
        QVERIFY(form1.startedUp());
        QTimer::singleShot(0, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-7); });
        guard.start(1500);
        const int code = QCoreApplication::exec();
        guard.stop();
        QCOMPARE(code, 0);
        QVERIFY(!form1.isVisible());
    }
    QCOMPARE(boxes.questions, 0);
    QVERIFY(fileBytes(dir.database()) == embeddedCollection());
}

ZELMOR_SHELL_TEST_MAIN(ExitTest)
#include "tst_exit.moc"
