// The real boxes, as SystemEffects makes them for the windows: the failure
// of a start-up step, the error report, and the exit question with its Yes
// and No.

#include "ShellTestSupport.h"

#include "ApplicationTitle.h"
#include "SystemEffects.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QWindow>

#ifdef Q_OS_WIN
#include "SystemQuestionBox.h"
#endif

// Each test opens a box that blocks in an event loop of its own, so timers started before the call
// do the looking and the answering from inside it. What they see goes into locals and is checked
// after the call returns, because a failed QVERIFY inside a lambda would leave only the lambda.
// The question has two sets of tests, one for the system's box on Windows and one for a
// QMessageBox elsewhere.
class BoxesTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void realFailureBox();
    void realErrorReportBox();
    // Qt Test calls this first and then runs realQuestion once for each row it adds.
    void realQuestion_data();
    void realQuestion();
    void realQuestionNo();
};

// The real box: the step's text, no icon, one OK, the application title.
void BoxesTest::realFailureBox()
{
    WorkFolder dir;
    QString seenText, seenTitle;
    // The starting values here and below are ones the checks reject, so a box that was never read
    // cannot pass.
    QMessageBox::Icon seenIcon = QMessageBox::Warning;
    int buttons = 0;
    bool answered = false;
    QPoint offCentre(1000, 1000);
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Compares the centre of the whole frame, title bar included, with that of the screen area
        // left free by panels and taskbars.
        offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        answered = true;
        // Closes the box, which lets showStartupFailure return; everything has to be read before
        // this.
        QTest::keyClick(box, Qt::Key_Return);
    });
    SystemEffects().showStartupFailure(QStringLiteral("Hiba történt - 1 !"));
    QVERIFY(answered);
    QCOMPARE(seenText, QStringLiteral("Hiba történt - 1 !"));
    QCOMPARE(seenTitle, applicationTitle());
    QCOMPARE(seenTitle, QStringLiteral("tst_boxes")); // the first character as it stands
    QCOMPARE(seenIcon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
    // The horizontal and vertical offsets are added up: 2 and 1 give 3 and pass, 3 and 2 give 5
    // and fail.
    QVERIFY2(offCentre.manhattanLength() <= 4, "not centred on the screen");
}

void BoxesTest::realErrorReportBox()
{
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    SystemEffects().showErrorReport(QStringLiteral("pattern too complex"));
    // Also fails when no box was found, since seenText is then still empty.
    QCOMPARE(seenText, QStringLiteral("pattern too complex"));
    QCOMPARE(seenTitle, applicationTitle());
    QCOMPARE(seenIcon, QMessageBox::Critical);
}

#ifdef Q_OS_WIN
// The system's own box: no Cancel; Escape, its close button and a close
// request from outside (the taskbar's) leave the question open; Enter
// answers Yes. The words are the system's, in the system's language.
void BoxesTest::realQuestion_data()
{
    // The attempts to get rid of the box, made in this order before Enter is pressed; the first
    // row makes none.
    QTest::addColumn<QStringList>("tries");
    QTest::newRow("Enter") << QStringList();
    QTest::newRow("Escape, then Enter") << QStringList{QStringLiteral("Escape")};
    QTest::newRow("close button, then Enter") << QStringList{QStringLiteral("close button")};
    QTest::newRow("close request, then Enter") << QStringList{QStringLiteral("close request")};
    QTest::newRow("all three, then Enter") << QStringList{
        QStringLiteral("Escape"), QStringLiteral("close button"), QStringLiteral("close request")};
}

void BoxesTest::realQuestion()
{
    QFETCH(QStringList, tries);

    QWidget owner;
    owner.show();
    struct Seen
    {
        bool found = false;
        QString caption;
        systembox::Contents contents;
        // cancel and sizingFrame start as true because the test expects false, so they have to be
        // cleared by a real look at the box.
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
        // The low four bits of a button's style hold its type; the mask drops the other style
        // flags before the comparison.
        seen.yesIsDefault = yes && (GetWindowLongW(yes, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        // A Cancel button that exists but is hidden counts as absent.
        seen.cancel = GetDlgItem(box, IDCANCEL) && IsWindowVisible(GetDlgItem(box, IDCANCEL));
        seen.sizingFrame = GetWindowLongW(box, GWL_STYLE) & WS_THICKFRAME;
    });
    // The timers are all set before the box opens, so their delays add up. With three tries the
    // attempts come at 200, 700 and 1200 ms, the looks at 600, 1100 and 1600 ms, and Enter at 1700
    // ms.
    for (const QString &attempt : tries) {
        // The text is captured by value, as the loop's reference is gone when the timer fires. The
        // box is looked up again because an earlier attempt may have closed it.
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
        // The 400 ms give the box time to react. An attempt that closes it adds nothing here,
        // which leaves openAfter shorter than tries.
        QTimer::singleShot(delay += 400, [&seen, attempt] {
            if (systembox::find())
                seen.openAfter << attempt;
        });
    }
    // Comes last, since Enter ends the box and with it the wait in confirmExit.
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

void BoxesTest::realQuestionNo()
{
    QWidget owner;
    owner.show();
    // The delay gives the system's box time to appear before its No button is looked for.
    QTimer::singleShot(100, [] {
        if (const HWND box = systembox::find())
            systembox::click(box, IDNO);
    });
    QVERIFY(!SystemEffects().confirmExit(&owner));
}

#else
void BoxesTest::realQuestion_data()
{
    QTest::addColumn<QLocale>("language");
    QTest::addColumn<QString>("yesText");
    QTest::addColumn<QString>("noText");

    // The expected texts include the ampersand that marks the shortcut key, as the button's text()
    // returns it.
    QTest::newRow("untranslated") << QLocale::c() << QStringLiteral("&Yes")
                                  << QStringLiteral("&No");
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary)
                               << QStringLiteral("&Igen") << QStringLiteral("&Nem");
}

// The real box: Escape and the close button do nothing, Enter answers Yes.
void BoxesTest::realQuestion()
{
    QFETCH(QLocale, language);
    QFETCH(QString, yesText);
    QFETCH(QString, noText);

    QTranslator *translator = nullptr;
    // The C locale installs no translator, so the buttons keep the English texts built into Qt.
    if (language != QLocale::c()) {
        translator = static_cast<TApplication *>(qApp)->loadQtTranslations(language);
        if (!translator)
            ZELMOR_SKIP_MISSING("Qt's translations (Debian's qt6-translations-l10n) are missing");
    }
    // Runs on every way out, a failed check included, so that the Hungarian texts do not carry
    // over into later tests. The translator is taken out of the application before it is deleted.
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
        // A missing button gives an empty text, which fails the comparison below instead of
        // dereferencing null here.
        seen.yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->text()
                                                 : QString();
        seen.no = box->button(QMessageBox::No) ? box->button(QMessageBox::No)->text() : QString();
        seen.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        seen.modal = box->isModal();

        QTest::keyClick(box, Qt::Key_Escape);
        // Lets whatever the key set off take effect before the box's visibility is read.
        QCoreApplication::processEvents();
        seen.afterEscape = box->isVisible();
        // Closing is tried on the widget and then on its native window, as the two requests reach
        // the box by different routes.
        box->close();
        if (box->windowHandle())
            box->windowHandle()->close(); // as the title bar's close button
        QCoreApplication::processEvents();
        seen.afterClose = box->isVisible();
        // Only now is the question answered; confirmExit is blocked until then.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const bool answer = SystemEffects().confirmExit(&owner);

    // Checked first, because without a box the fields below hold nothing but their starting
    // values.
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

void BoxesTest::realQuestionNo()
{
    QWidget owner;
    owner.show();
    QTimer::singleShot(0, [] {
        // Clicking the button itself tests the No answer without depending on the button's
        // translated text or shortcut.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    QVERIFY(!SystemEffects().confirmExit(&owner));
}

#endif

// The main made here creates a TApplication, which the cast of qApp in realQuestion relies on.
ZELMOR_SHELL_TEST_MAIN(BoxesTest)
#include "tst_boxes.moc"
