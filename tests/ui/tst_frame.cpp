// The main window's frame: size and look, menu, page selection with its
// focus rules and keys, the hint line, and the clock with its text.

#include "ShellTestSupport.h"

#include "ClockText.h"
#include "Hint.h"
#include "HintTracker.h"
#include "SystemEffects.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TLabel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

#ifdef Q_OS_WIN
#include "SystemQuestionBox.h"
#endif

namespace {

const QString GridHint = QStringLiteral("Dupla klikk: aktuális tétel megtekintése.");
const QString ExitPrompt = QStringLiteral("Program használatásan befejezése ?");

// A started program whose main window is visible and active. Its boxes are
// recorded, the exit question answering from `answers`, or made for real
// through `real`.
struct Running
{
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form;

    explicit Running(QList<bool> answers = {}) : boxes(std::move(answers)), form(boxes)
    {
        showStarted(form);
    }
    explicit Running(SystemEffects &real) : form(real) { showStarted(form); }

    QWidget *named(const QString &name) const
    {
        if (name == QLatin1String("grid"))
            return form.DBGrid1;
        if (name == QLatin1String("tabs"))
            return form.PageControl1->tabBar();
        if (name == QLatin1String("Edit1"))
            return form.Edit1;
        if (name == QLatin1String("BitBtn1"))
            return form.BitBtn1;
        if (name == QLatin1String("TabSheet3"))
            return form.TabSheet3;
        if (name == QLatin1String("Label5"))
            return form.Label5;
        return nullptr;
    }

    // Points the mouse at a global position and lets the loop fall idle.
    void pointAt(const QPoint &global) const
    {
        QCursor::setPos(global);
        runLoop(30);
    }
    void pointAt(const QWidget *widget) const
    {
        pointAt(widget->mapToGlobal(widget->rect().center()));
    }
    // Page `page` in front and the focus on `name`, with a remembered focus
    // left on page 1's start button first (Qt would hand it back).
    void focusOn(int page, const QString &name)
    {
        form.selectPage(TForm1::SearchPage);
        form.BitBtn1->setFocus();
        form.selectPage(page);
        named(name)->setFocus();
    }
    QString panel0() const { return form.StatusPanel0->text(); }
    // Panel 0 once it shows `expected`, or after five seconds. The hint line
    // follows the pointer when the loop falls idle, and on a loaded machine
    // a short loop may end before it ever does.
    QString settledPanel0(const QString &expected) const
    {
        for (int turn = 0; turn < 100 && panel0() != expected; ++turn)
            runLoop(50);
        return panel0();
    }
};

} // namespace

class FrameTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void frame();
    void boldText_data();
    void boldText();
    void menu();
    void menuByKeyboard_data();
    void menuByKeyboard();
    void noTooltips();
    void menuSelectsPage_data();
    void menuSelectsPage();
    void pageKeys_data();
    void pageKeys();
    void tabClicks_data();
    void tabClicks();
    void hintLine_data();
    void hintLine();
    void hintFromOtherWindows();
    void hintOfMenu();
    void exitPromptStaysUntilHintChanges();
    void exitPromptWhileQuestionOpen();
    void clock_data();
    void clock();
    void noZoneInAnyLocale();
    void clockTicks();
};

void FrameTest::frame()
{
    Running r;
    TForm1 &f = r.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Zelmor összes költeménye:"));

    // Fixed size, no maximise button, minimise and close.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);

    // 702 x 552 below the menu bar: the pages over a 19 px status bar.
    const int menuHeight = f.menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(f.width(), 702);
    QCOMPARE(f.height() - menuHeight, 552);
    QCOMPARE(f.centralWidget()->geometry(), QRect(0, menuHeight, 702, 533));
    QCOMPARE(f.PageControl1->geometry(), QRect(8, 8, 681, 514));
    QCOMPARE(f.StatusBar1->geometry(), QRect(0, menuHeight + 533, 702, 19));

    // Centred on the screen (up to the frame, which is unknown before the
    // first show).
    const QPoint offCentre = f.frameGeometry().center() - f.screen()->availableGeometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 4 && qAbs(offCentre.y()) <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));

    // Tahoma 11 px where the Wine font is installed; button-face background.
    QCOMPARE(f.font().pixelSize(), 11);
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QCOMPARE(QFontInfo(f.font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(f.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    // The program's icon in its six sizes, the larger ones once the first
    // picture is out.
    QTRY_COMPARE(f.windowIcon().availableSizes().size(), 6);
    const QList<QSize> sizes = f.windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));

    // Three text-only tabs.
    QCOMPARE(f.PageControl1->count(), 3);
    const QStringList captions{QStringLiteral("Lexikon"), QStringLiteral("Keresés"),
                               QStringLiteral("Bemutatkozás")};
    const QList<QWidget *> sheets{f.TabSheet1, f.TabSheet2, f.TabSheet3};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.PageControl1->tabText(i), captions[i]);
        QVERIFY(f.PageControl1->tabIcon(i).isNull());
        QCOMPARE(f.PageControl1->widget(i), sheets[i]);
    }

    // Status bar: the hint line 500 px at the left, the clock centred in
    // the rest, no size grip.
    QVERIFY(!f.StatusBar1->isSizeGripEnabled());
    QCOMPARE(f.StatusPanel0->width(), 500);
    QVERIFY(f.StatusPanel0->alignment() & Qt::AlignLeft);
    QVERIFY(f.StatusPanel0->x() < f.StatusPanel1->x());
    QVERIFY(f.StatusPanel1->alignment() & Qt::AlignHCenter);
    QVERIFY(f.StatusPanel1->geometry().right() >= 702 - 8);
}

// How dark a text renders: the sum of every pixel's darkness, black text on
// white.
qint64 ink(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(metrics.height(), metrics.height() + metrics.ascent() / 2, text);
    painter.end();
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
    return sum;
}

using FontOf = std::function<QFont(const TForm1 &)>;
Q_DECLARE_METATYPE(FontOf)

void FrameTest::boldText_data()
{
    QTest::addColumn<FontOf>("fontOf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("box"); // the room the text has; 0 where it grows

    const auto of = [](auto widget) {
        return FontOf([widget](const TForm1 &f) { return (f.*widget)->font(); });
    };
    QTest::newRow("search label") << of(&TForm1::Label10) << QStringLiteral("Keresendő kifejezés:")
                                  << QSize();
    // It must end before the count begins.
    QTest::newRow("hit label") << of(&TForm1::Label11)
                               << QStringLiteral("Keresés eredménye /találat/:")
                               << QSize(240 - 48, 0);
    QTest::newRow("hit count") << of(&TForm1::Label12) << QStringLiteral("406") << QSize();
    QTest::newRow("phrase box") << of(&TForm1::Edit1) << QStringLiteral("ŐSZI ÉJ, méhecske")
                                << QSize(565, 17);
    QTest::newRow("grid titles") << FontOf([](const TForm1 &f) {
        return f.DBGrid1->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    }) << QStringLiteral("Készült")
                                 << QSize();
    QTest::newRow("introduction title")
        << of(&TForm1::Label1) << QStringLiteral("Zelmor összes költeménye") << QSize(646, 39);
    QTest::newRow("introduction author")
        << of(&TForm1::Label2) << QStringLiteral("Készítette: Dravec.") << QSize(646, 39);
    // A title of 35 capitals, the longest of the collection as delivered.
    QTest::newRow("viewer title") << FontOf([](const TForm1 &f) { return f.Form2->Label1->font(); })
                                  << QStringLiteral("ŐSZI ÉJSZAKÁN A MEZŐBEN ÁLLOK ÉN MA")
                                  << QSize(396, 0);
    QTest::newRow("viewer date note")
        << FontOf([](const TForm1 &f) { return f.Form2->Label2->font(); })
        << QStringLiteral("(Az utolsó évekből, Pest 1847)") << QSize(396, 0);
}

// Bold text must look bold: clearly more ink than the same text in the
// window's regular Tahoma. And it keeps to its box.
void FrameTest::boldText()
{
    QFETCH(FontOf, fontOf);
    QFETCH(QString, text);
    QFETCH(QSize, box);

    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form1{boxes};
    // As the user meets them: the search page's bold controls get their
    // font when the page is first shown.
    form1.show();
    form1.PageControl1->setCurrentIndex(1);
    form1.makeHiddenParts(); // the viewer
    const QFont bold = fontOf(form1);
    QVERIFY(bold.bold());
    QFont regular(QStringLiteral("Tahoma"));
    regular.setPixelSize(bold.pixelSize());
    regular.setItalic(bold.italic());

    const qint64 boldInk = ink(bold, text), regularInk = ink(regular, text);
    QVERIFY2(boldInk > regularInk * 115 / 100, qPrintable(QStringLiteral("bold %1, regular %2 (%3)")
                                                              .arg(boldInk)
                                                              .arg(regularInk)
                                                              .arg(QFontInfo(bold).family())));

    const QFontMetrics metrics(bold);
    if (box.width() > 0)
        QVERIFY2(metrics.horizontalAdvance(text) <= box.width(),
                 qPrintable(QString::number(metrics.horizontalAdvance(text))));
    if (box.height() > 0)
        QVERIFY2(metrics.height() <= box.height(), qPrintable(QString::number(metrics.height())));
}

void FrameTest::menu()
{
    Running r;
    TForm1 &f = r.form;
    QCOMPARE(f.menuBar()->actions(), QList<QAction *>{f.Lehetsgek1->menuAction()});
    QCOMPARE(f.Lehetsgek1->title(), QStringLiteral("&Lehetőségek"));
    QCOMPARE(hint::of(f.Lehetsgek1->menuAction()), QStringLiteral("Kérem válasszon !"));

    const QList<QAction *> items = f.Lehetsgek1->actions();
    QCOMPARE(items, (QList<QAction *>{f.Lexikon1, f.Keress1, f.Bemutatkozs1, f.N1, f.Kilps1}));
    QVERIFY(f.N1->isSeparator());
    const QStringList texts{"&Lexikon", "&Keresés", "&Bemutatkozás", QString(), "K&ilépés"};
    const QStringList hints{"Adatok megtekintése !", "Adatok keresése !", "Névjegy !", QString(),
                            "Program hasznáéatának befejezése !"};
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->text(), texts[i]);
        QCOMPARE(hint::of(items[i]), hints[i]);
        QVERIFY(items[i]->shortcut().isEmpty());
        QVERIFY(items[i]->statusTip().isEmpty()); // Qt's status tips stay out of the status bar
    }
}

void FrameTest::menuByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("questions");

    QTest::newRow("L: Lexikon") << int(Qt::Key_L) << 0 << 0;
    QTest::newRow("K: Keresés") << int(Qt::Key_K) << 1 << 0;
    QTest::newRow("B: Bemutatkozás") << int(Qt::Key_B) << 2 << 0;
    QTest::newRow("I: Kilépés") << int(Qt::Key_I) << 2 << 1;
}

// Alt+L opens the drop-down, the item's access key chooses it.
void FrameTest::menuByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, page);
    QFETCH(int, questions);

    Running r({false});
    r.form.selectPage(2);
    QTest::keyClick(&r.form, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(r.form.Lehetsgek1->isVisible());
    QTest::keyClick(r.form.Lehetsgek1, Qt::Key(key));
    QTRY_VERIFY(!r.form.Lehetsgek1->isVisible());
    QCOMPARE(r.form.PageControl1->currentIndex(), page);
    QCOMPARE(r.boxes.questions, questions);
}

// Only the links of the introduction page carry a tooltip in this window.
void FrameTest::noTooltips()
{
    Running r;
    TForm1 &f = r.form;
    const QList<QWidget *> links{f.Label5, f.Label6, f.Label7, f.Label8, f.Label9};
    for (QWidget *w : f.findChildren<QWidget *>()) {
        if (w->window() == &f && !links.contains(w))
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->metaObject()->className()));
    }
    QVERIFY(!f.Lehetsgek1->toolTipsVisible());
}

void FrameTest::menuSelectsPage_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("focusOn");
    QTest::addColumn<int>("command"); // 0 Lexikon, 1 Keresés, 2 Bemutatkozás
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("Keresés from the grid: into Edit1") << 0 << "grid" << 1 << "Edit1";
    QTest::newRow("Keresés from the tabs: focus stays") << 0 << "tabs" << 1 << "tabs";
    QTest::newRow("Bemutatkozás from the grid: its first link") << 0 << "grid" << 2 << "Label5";
    QTest::newRow("Lexikon from the introduction page") << 2 << "TabSheet3" << 0 << "grid";
    QTest::newRow("Lexikon from the start button") << 1 << "BitBtn1" << 0 << "grid";
    QTest::newRow("page already in front: nothing changes") << 1 << "BitBtn1" << 1 << "BitBtn1";
}

void FrameTest::menuSelectsPage()
{
    QFETCH(int, startPage);
    QFETCH(QString, focusOn);
    QFETCH(int, command);
    QFETCH(QString, focusAfter);

    Running r;
    r.focusOn(startPage, focusOn);
    QCOMPARE(QApplication::focusWidget(), r.named(focusOn));
    QSignalSpy changes(r.form.PageControl1, &QTabWidget::currentChanged);

    const QList<QAction *> commands{r.form.Lexikon1, r.form.Keress1, r.form.Bemutatkozs1};
    commands[command]->trigger();

    QCOMPARE(r.form.PageControl1->currentIndex(), command);
    QCOMPARE(QApplication::focusWidget(), r.named(focusAfter));
    QCOMPARE(changes.count(), startPage == command ? 0 : 1);
}

// Qt would give back the control that last had the focus on a page; the
// page control's rule is the first one in tab order, every time.
void FrameTest::pageKeys_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("focusOn");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<QString>("focusAfter");

    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab in Edit1") << 1 << "Edit1" << int(Qt::Key_Tab) << ctrl << 2 << "Label5";
    QTest::newRow("Ctrl+Tab wraps to the first page")
        << 2 << "TabSheet3" << int(Qt::Key_Tab) << ctrl << 0 << "grid";
    QTest::newRow("Ctrl+Shift+Tab wraps back")
        << 0 << "tabs" << int(Qt::Key_Backtab) << ctrlShift << 2 << "tabs";
    QTest::newRow("Ctrl+Shift+Tab on a button")
        << 1 << "BitBtn1" << int(Qt::Key_Backtab) << ctrlShift << 0 << "grid";
    QTest::newRow("Ctrl+Shift+Tab into the search page: Edit1, not the last focus")
        << 2 << "TabSheet3" << int(Qt::Key_Backtab) << ctrlShift << 1 << "Edit1";
    QTest::newRow("Ctrl+Tab in the grid: the grid keeps it")
        << 0 << "grid" << int(Qt::Key_Tab) << ctrl << 0 << "grid";
    QTest::newRow("Right on the tabs") << 0 << "tabs" << int(Qt::Key_Right) << 0 << 1 << "tabs";
    QTest::newRow("Left on the tabs") << 2 << "tabs" << int(Qt::Key_Left) << 0 << 1 << "tabs";
}

void FrameTest::pageKeys()
{
    QFETCH(int, startPage);
    QFETCH(QString, focusOn);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pageAfter);
    QFETCH(QString, focusAfter);

    Running r;
    r.focusOn(startPage, focusOn);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(r.form.PageControl1->currentIndex(), pageAfter);
    QCOMPARE(QApplication::focusWidget(), r.named(focusAfter));
}

// A click on a tab gives the tabs the focus first, as the platform's page
// control does; the page then changes with the focus outside it, so the
// focus stays on the tabs.
void FrameTest::tabClicks_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("focusOn");
    QTest::addColumn<int>("tab");

    QTest::newRow("Keresés from the grid") << 0 << "grid" << 1;
    QTest::newRow("Lexikon from Edit1") << 1 << "Edit1" << 0;
    QTest::newRow("Bemutatkozás from the start button") << 1 << "BitBtn1" << 2;
    QTest::newRow("the tab already in front") << 1 << "BitBtn1" << 1;
}

void FrameTest::tabClicks()
{
    QFETCH(int, startPage);
    QFETCH(QString, focusOn);
    QFETCH(int, tab);

    Running r;
    r.form.selectPage(startPage);
    r.named(focusOn)->setFocus();
    QCOMPARE(QApplication::focusWidget(), r.named(focusOn));
    QTabBar *tabs = r.form.PageControl1->tabBar();

    QTest::mouseClick(r.form.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      tabs->mapTo(&r.form, tabs->tabRect(tab).center()));

    QCOMPARE(r.form.PageControl1->currentIndex(), tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tabs));
}

using Target = std::function<QPoint(TForm1 &)>;
Q_DECLARE_METATYPE(Target)

void FrameTest::hintLine_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("hint");

    const auto centre = [](QWidget *w) { return w->mapToGlobal(w->rect().center()); };
    QTest::newRow("list grid") << 0
                               << Target([=](TForm1 &f) { return centre(f.DBGrid1->viewport()); })
                               << GridHint;
    QTest::newRow("a tab") << 0 << Target([](TForm1 &f) {
        QTabBar *tabs = f.PageControl1->tabBar();
        return tabs->mapToGlobal(tabs->tabRect(1).center());
    }) << QString();
    QTest::newRow("status bar") << 0 << Target([=](TForm1 &f) { return centre(f.StatusBar1); })
                                << QString();
    QTest::newRow("clock panel") << 0 << Target([=](TForm1 &f) { return centre(f.StatusPanel1); })
                                 << QString();
    QTest::newRow("bare window") << 0 << Target([](TForm1 &f) {
        return f.centralWidget()->mapToGlobal(QPoint(3, 3));
    }) << QString();
    QTest::newRow("start button") << 1 << Target([=](TForm1 &f) { return centre(f.BitBtn1); })
                                  << QStringLiteral("Keresés indítása !");
    QTest::newRow("reset button") << 1 << Target([=](TForm1 &f) { return centre(f.BitBtn2); })
                                  << QStringLiteral("Keresés indítása !");
    QTest::newRow("label without hint")
        << 1 << Target([=](TForm1 &f) { return centre(f.Label10); }) << QString();
    QTest::newRow("phrase box") << 1 << Target([=](TForm1 &f) { return centre(f.Edit1); })
                                << QString();
    QTest::newRow("mail link") << 2 << Target([=](TForm1 &f) { return centre(f.Label5); })
                               << QStringLiteral("E-mail küldése a készítőnek !");
    QTest::newRow("label that is no link")
        << 2 << Target([=](TForm1 &f) { return centre(f.Label13); }) << QString();
    QTest::newRow("outside the program") << 0 << Target([](TForm1 &f) {
        const QRect frame = f.frameGeometry();
        const QRect screen = f.screen()->geometry();
        return frame.left() > screen.left() ? QPoint(frame.left() - 2, frame.center().y())
                                            : QPoint(frame.right() + 2, frame.center().y());
    }) << QString();
}

void FrameTest::hintLine()
{
    QFETCH(int, page);
    QFETCH(Target, target);
    QFETCH(QString, hint);

    Running r;
    r.form.selectPage(page);
    // Start from a known different hint, so an empty result is a real write.
    r.form.selectPage(0);
    r.pointAt(r.form.DBGrid1->viewport());
    QCOMPARE(r.settledPanel0(GridHint), GridHint);
    r.form.selectPage(page);

    r.pointAt(target(r.form));
    QCOMPARE(r.settledPanel0(hint), hint);
    QCOMPARE(r.form.hintTracker()->current(), hint);
}

// Any window of the program feeds the main window's hint line: the viewer,
// and a window whose hint sits on a container, of which only the long part
// is shown. Each lies beside the main window: a window system gives a
// pointer move to the topmost window under it, the off-screen platform to
// the first window in its list that holds the point.
void FrameTest::hintFromOtherWindows()
{
    Running r;
    r.form.move(0, 0);
    QTRY_COMPARE(r.form.frameGeometry().topLeft(), QPoint(0, 0));
    const QPoint beside(r.form.frameGeometry().right() + 10, 0);
    r.form.Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.form.Form2));
    r.form.Form2->move(beside);
    QTRY_COMPARE(r.form.Form2->frameGeometry().topLeft(), beside);
    r.pointAt(r.form.Form2->DBNavigator1->button(TDBNavigator::Last));
    QCOMPARE(r.settledPanel0(QStringLiteral("Utolsó rekord !")), QStringLiteral("Utolsó rekord !"));
    r.pointAt(r.form.Form2->Memo1->viewport());
    QCOMPARE(r.settledPanel0(QString()), QString());
    r.form.Form2->hide();

    QWidget other;
    hint::set(&other, QStringLiteral("rövid|hosszú|még"));
    auto *inner = new QWidget(&other);
    auto *label = new QLabel(QStringLiteral("címke"), inner);
    other.resize(200, 100);
    inner->setGeometry(0, 0, 200, 100);
    label->setGeometry(10, 10, 100, 30);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.move(beside);
    QTRY_COMPARE(other.frameGeometry().topLeft(), beside);
    r.pointAt(label);
    QCOMPARE(r.settledPanel0(QStringLiteral("hosszú|még")), QStringLiteral("hosszú|még"));
}

void FrameTest::hintOfMenu()
{
    Running r;
    r.pointAt(r.form.DBGrid1->viewport());
    QCOMPARE(r.settledPanel0(GridHint), GridHint);

    QMenu *menu = r.form.Lehetsgek1;
    menu->popup(r.form.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(r.panel0(), QStringLiteral("Kérem válasszon !"));

    menu->setActiveAction(r.form.Kilps1);
    QCOMPARE(r.panel0(), QStringLiteral("Program hasznáéatának befejezése !"));
    r.pointAt(r.form.DBGrid1->viewport()); // the pointer does not count while the menu is open
    QCOMPARE(r.panel0(), QStringLiteral("Program hasznáéatának befejezése !"));

    QTest::keyClick(menu, Qt::Key_Up); // past the separator, by keyboard
    QCOMPARE(r.panel0(), QStringLiteral("Névjegy !"));

    QTest::keyClick(menu, Qt::Key_Escape); // leave without a choice
    QTRY_VERIFY(!menu->isVisible());
    runLoop(30);
    QCOMPARE(r.settledPanel0(GridHint), GridHint); // following the pointer again
    QCOMPARE(r.form.PageControl1->currentIndex(), 0);
}

// After No on the close event the prompt stays while the hint under the
// pointer is the same, and goes when it changes.
void FrameTest::exitPromptStaysUntilHintChanges()
{
    Running r({false});
    r.pointAt(r.form.DBGrid1->viewport());
    QCOMPARE(r.settledPanel0(GridHint), GridHint);

    QVERIFY(!r.form.close());
    QCOMPARE(r.panel0(), ExitPrompt);
    r.pointAt(r.form.DBGrid1->viewport()->mapToGlobal(QPoint(20, 20)));
    QCOMPARE(r.panel0(), ExitPrompt);

    r.pointAt(r.form.StatusBar1);
    QCOMPARE(r.settledPanel0(QString()), QString());
}

// While the real question is open, the prompt stays in panel 0 wherever the
// pointer goes.
void FrameTest::exitPromptWhileQuestionOpen()
{
    SystemEffects real;
    Running r(real);
    r.pointAt(r.form.DBGrid1->viewport());
    QString whileOpen;
#ifdef Q_OS_WIN
    // The system's box is no window of Qt's: the pointer over it reaches
    // Qt as leaving the main window.
    QTimer::singleShot(100, [&] {
        const HWND box = systembox::find();
        if (!box)
            return;
        r.pointAt(r.form.StatusBar1);
        r.pointAt(QPoint(-100, -100));
        whileOpen = r.panel0();
        systembox::click(box, IDNO);
    });
#else
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        r.pointAt(r.form.StatusBar1);
        r.pointAt(box);
        whileOpen = r.panel0();
        box->button(QMessageBox::No)->click();
    });
#endif
    QVERIFY(!r.form.close());
    QCOMPARE(whileOpen, ExitPrompt);
}

// The clock runs from the window's creation; panel 1 stays empty until the
// first tick writes the date and time into it.
void FrameTest::clock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");

    const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDate day(2024, 3, 15);

    QTest::newRow("Hungarian") << hu << QDateTime(day, QTime(9, 5, 7, 123))
                               << "2024. 03. 15. 9:05:07";
    QTest::newRow("US, with day period")
        << us << QDateTime(day, QTime(21, 5, 7)) << "3/15/24 9:05:07 PM";
    QTest::newRow("German") << de << QDateTime(day, QTime(9, 5, 7)) << "15.03.24 09:05:07";
    QTest::newRow("C") << QLocale::c() << QDateTime(day, QTime(23, 59, 59, 999))
                       << "15 Mar 2024 23:59:59";
    QTest::newRow("a zone of its own is not shown")
        << hu << QDateTime(day, QTime(9, 5, 7), Qt::OffsetFromUTC, 3600) << "2024. 03. 15. 9:05:07";
    QTest::newRow("midnight: date alone")
        << hu << QDateTime(day, QTime(0, 0, 0, 0)) << "2024. 03. 15.";
    QTest::newRow("midnight, US") << us << QDateTime(day, QTime(0, 0)) << "3/15/24";
    QTest::newRow("one millisecond past midnight")
        << hu << QDateTime(day, QTime(0, 0, 0, 1)) << "2024. 03. 15. 0:00:00";
    QTest::newRow("one second past midnight, US")
        << us << QDateTime(day, QTime(0, 0, 1)) << "3/15/24 12:00:01 AM";
}

void FrameTest::clock()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(clockText(moment, locale), text);
}

// Qt's long time format of every locale carries the zone ("t"); the clock's
// never does, and keeps the seconds.
void FrameTest::noZoneInAnyLocale()
{
    const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                  QLocale::AnyTerritory);
    QVERIFY(locales.size() > 100);
    for (const QLocale &locale : locales) {
        const QString format = longTimeFormatWithoutZone(locale);
        QVERIFY2(format == format.trimmed(), qPrintable(locale.name() + ": " + format));
        QString fields = format;
        fields.remove(quoted);
        QVERIFY2(fields.contains(QLatin1Char('s')), qPrintable(locale.name() + ": " + format));
        QVERIFY2(!fields.contains(QLatin1Char('t')), qPrintable(locale.name() + ": " + format));
    }
}

void FrameTest::clockTicks()
{
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form1{boxes};
    QVERIFY(form1.Timer1->isActive());
    QCOMPARE(form1.Timer1->interval(), 1000);
    QSignalSpy ticks(form1.Timer1, &QTimer::timeout);
    QCoreApplication::processEvents();
    QCOMPARE(form1.StatusPanel1->text().isEmpty(), ticks.isEmpty());
    QVERIFY(ticks.count() > 0 || ticks.wait(5000));
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    QVERIFY2(form1.StatusPanel1->text().startsWith(date), qPrintable(form1.StatusPanel1->text()));
}

ZELMOR_SHELL_TEST_MAIN(FrameTest)
#include "tst_frame.moc"
