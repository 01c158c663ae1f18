// The two ways of ending the program behind the exit question, the real
// Yes/No box, and the ends that ask nothing.

#include "ShellTestSupport.h"

#include "ExitQuestionBox.h"
#include "SystemEffects.h"
#include "TDBGrid.h"
#include "TFDQuery.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QWindow>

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
    void realQuestion_data();
    void realQuestion();
    void realQuestionNo();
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

#ifdef Q_OS_WIN
// The system's own box: no Cancel; Escape, its close button and a close
// request from outside (the taskbar's) leave the question open; Enter
// answers Yes. The words are the system's, in the system's language.
void ExitTest::realQuestion_data()
{
    QTest::addColumn<QStringList>("tries");
    QTest::newRow("Enter") << QStringList();
    QTest::newRow("Escape, then Enter") << QStringList{QStringLiteral("Escape")};
    QTest::newRow("close button, then Enter") << QStringList{QStringLiteral("close button")};
    QTest::newRow("close request, then Enter") << QStringList{QStringLiteral("close request")};
    QTest::newRow("all three, then Enter") << QStringList{
        QStringLiteral("Escape"), QStringLiteral("close button"), QStringLiteral("close request")};
}

void ExitTest::realQuestion()
{
    QFETCH(QStringList, tries);

    QWidget owner;
    owner.show();
    struct Seen
    {
        bool found = false;
        QString caption;
        systembox::Contents contents;
        bool yesHasFocus = false, yesIsDefault = false, cancel = true, sizingFrame = true;
        QStringList openAfter;
    } seen;
    // Each step runs inside the box's own message loop, a moment after the
    // one before, on whatever box is open then.
    int delay = 100;
    QTimer::singleShot(delay, [&seen] {
        const HWND box = systembox::find();
        if (!box)
            return;
        seen.found = true;
        seen.caption = systembox::caption(box);
        seen.contents = systembox::contents(box);
        const HWND yes = GetDlgItem(box, IDYES);
        seen.yesHasFocus = yes && systembox::focus(box) == yes;
        seen.yesIsDefault = yes && (GetWindowLongW(yes, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        seen.cancel = GetDlgItem(box, IDCANCEL) && IsWindowVisible(GetDlgItem(box, IDCANCEL));
        seen.sizingFrame = GetWindowLongW(box, GWL_STYLE) & WS_THICKFRAME;
    });
    for (const QString &attempt : tries) {
        QTimer::singleShot(delay += 100, [attempt] {
            if (const HWND box = systembox::find()) {
                if (attempt == QLatin1String("Escape"))
                    systembox::press(box, VK_ESCAPE);
                else if (attempt == QLatin1String("close button"))
                    systembox::closeButton(box);
                else
                    PostMessageW(box, WM_CLOSE, 0, 0);
            }
        });
        QTimer::singleShot(delay += 400, [&seen, attempt] {
            if (systembox::find())
                seen.openAfter << attempt;
        });
    }
    QTimer::singleShot(delay += 100, [] {
        if (const HWND box = systembox::find())
            systembox::press(box, VK_RETURN);
    });
    const bool answer = SystemEffects().confirmExit(&owner);

    QVERIFY2(seen.found, "no system box on this thread");
    QCOMPARE(seen.openAfter, tries); // the question stood after each
    QVERIFY2(answer, "Enter did not answer Yes");
    QCOMPARE(seen.caption, QStringLiteral("Figyelem:"));
    QCOMPARE(seen.contents.statics,
             QStringList{QStringLiteral("Biztosan be kívánja fejezni a program használatát ?")});
    QVERIFY(!seen.contents.icon);
    QCOMPARE(seen.contents.buttons.size(), 2);
    QVERIFY(!seen.cancel);
    QVERIFY(seen.yesHasFocus);
    QVERIFY(seen.yesIsDefault);
    QVERIFY(!seen.sizingFrame);
}

void ExitTest::realQuestionNo()
{
    QWidget owner;
    owner.show();
    QTimer::singleShot(100, [] {
        if (const HWND box = systembox::find())
            systembox::click(box, IDNO);
    });
    QVERIFY(!SystemEffects().confirmExit(&owner));
}

#else
void ExitTest::realQuestion_data()
{
    QTest::addColumn<QLocale>("language");
    QTest::addColumn<QString>("yesText");
    QTest::addColumn<QString>("noText");

    QTest::newRow("untranslated") << QLocale::c() << QStringLiteral("&Yes")
                                  << QStringLiteral("&No");
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary)
                               << QStringLiteral("&Igen") << QStringLiteral("&Nem");
}

// The real box: Escape and the close button do nothing, Enter answers Yes.
void ExitTest::realQuestion()
{
    QFETCH(QLocale, language);
    QFETCH(QString, yesText);
    QFETCH(QString, noText);

    QTranslator *translator = nullptr;
    if (language != QLocale::c()) {
        translator = static_cast<TApplication *>(qApp)->loadQtTranslations(language);
        if (!translator)
            ZELMOR_SKIP_MISSING("Qt's translations (Debian's qt6-translations-l10n) are missing");
    }
    const auto unload = qScopeGuard([translator] {
        if (translator) {
            qApp->removeTranslator(translator);
            delete translator;
        }
    });

    QWidget owner;
    owner.show();
    struct Seen
    {
        bool found = false, afterEscape = false, afterClose = false;
        QString title, text, yes, no;
        QMessageBox::Icon icon = QMessageBox::Warning;
        int buttons = 0;
        bool yesIsDefault = false;
        bool modal = false;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text()
                                                 : QString();
        seen.no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        seen.modal = box->isModal();

        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::processEvents();
        seen.afterEscape = box->isVisible();
        box->close();
        if (box->windowHandle())
            box->windowHandle()->close(); // as the title bar's close button
        QCoreApplication::processEvents();
        seen.afterClose = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const bool answer = SystemEffects().confirmExit(&owner);

    QVERIFY(seen.found);
    QVERIFY2(seen.afterEscape, "Escape closed the box");
    QVERIFY2(seen.afterClose, "the close button closed the box");
    QVERIFY2(answer, "Enter did not answer Yes");
    QCOMPARE(seen.title, QStringLiteral("Figyelem:"));
    QCOMPARE(seen.text, QStringLiteral("Biztosan be kívánja fejezni a program használatát ?"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, 2);
    QCOMPARE(seen.yes, yesText);
    QCOMPARE(seen.no, noText);
    QVERIFY(seen.yesIsDefault);
    QVERIFY(seen.modal);
}

void ExitTest::realQuestionNo()
{
    QWidget owner;
    owner.show();
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    QVERIFY(!SystemEffects().confirmExit(&owner));
}

#endif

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
