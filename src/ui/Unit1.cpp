// The main window's frame: caption, fixed size, menu, the page control with
// its three pages, the status bar with the hint line and the clock.
#include "Unit1.h"

#include "Accessibility.h"
#include "ClickRouter.h"
#include "ClockText.h"
#include "FirstPicture.h"
#include "FrameCentring.h"
#include "Hint.h"
#include "HintTracker.h"
#include "Platform.h"
#include "SessionEndWatcher.h"
#include "TDataSource.h"
#include "TFDQuery.h"
#include "TTabSheet.h"
#include "TahomaFont.h"
#include "Unit2.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Client area below the menu bar: the pages above a 19 px status bar.
constexpr int ClientWidth = 702;
constexpr int ClientHeight = 552;
constexpr int StatusBarHeight = 19;
constexpr int HintPanelWidth = 500;

QAction *menuItem(QMenu *menu, const QString &caption, const QString &hintText)
{
    QAction *action = menu->addAction(caption);
    hint::set(action, hintText);
    return action;
}

// The first widget of `page` in tab order that can take the focus.
QWidget *firstFocusable(QWidget *page)
{
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

// The system's font for a kind of control, whole: nothing of it is taken
// from the window's font. (A font set on a child keeps the parent's value
// of what it leaves unset, and the system's font leaves its style hint and
// hinting unset: it would take the window's, and be a second font for the
// same face beside the system's own, loaded again at start-up.)
QFont systemFont(const QWidget *widget)
{
    QFont font = QApplication::font(widget);
    font.setStyleHint(font.styleHint(), font.styleStrategy());
    font.setHintingPreference(font.hintingPreference());
    return font;
}

} // namespace

TForm1::TForm1(Effects &effects, QWidget *parent) : QMainWindow(parent), v_effects(effects)
{
    accessibility::install(); // for both windows, the viewer made later too
    FDQuery1 = new TFDQuery(FDConnection1, this);
    DataSource1 = new TDataSource(this);
    DataSource1->setDataSet(FDQuery1);

    // Double clicks and presses made while a search holds the thread, in
    // this window and the viewer alike.
    v_clicks = new ClickRouter(this);

    buildFrame();
    buildListPage();
    PageControl1->setCurrentIndex(IntroPage); // the layout's active page
    // The pages behind the list are not on the first picture: they are
    // filled when first shown, or by makeHiddenParts, after the first
    // picture. (Set after the layout's active page, which the start-up
    // sequence hides again before the window is ever seen.)
    TabSheet2->makeWhenShown([this] { buildSearchPage(); });
    TabSheet3->makeWhenShown([this] { buildIntroPage(); });

    // Only after the pages exist: it follows every page change from now on.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::pageChanged);

    // Logging off ends the program without the question; the file stays.
    new SessionEndWatcher([this] { sessionEnding(); }, this);

    Timer1->start();
    // The viewer, after the whole main window, is made with the pages'
    // contents: after the first picture, or when the list first opens it.
}

TForm1::~TForm1()
{
    // The viewer listens to the query: it goes before the data objects do.
    delete Form2;
    Form2 = nullptr;
    // Without the shutdown steps (session end, failed start-up) the file
    // stays: the query and connection close, the claim goes, nothing is
    // removed.
    FDQuery1->close();
    FDConnection1.disconnect();
    v_claim.reset();
}

void TForm1::buildFrame()
{
    setWindowTitle(QStringLiteral("Zelmor összes költeménye:"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    setFramePalette();

    setFont(tahoma(11));

    // Menu: the items carry their hints; none has a shortcut key, the access
    // keys are the first free letters. It is drawn in the system's menu font.
    menuBar()->setFont(systemFont(menuBar()));
    Lehetsgek1 = menuBar()->addMenu(QStringLiteral("&Lehetőségek"));
    hint::set(Lehetsgek1->menuAction(), QStringLiteral("Kérem válasszon !"));
    Lexikon1 = menuItem(Lehetsgek1, QStringLiteral("&Lexikon"),
                        QStringLiteral("Adatok megtekintése !"));
    Keress1 = menuItem(Lehetsgek1, QStringLiteral("&Keresés"), QStringLiteral("Adatok keresése !"));
    Bemutatkozs1 = menuItem(Lehetsgek1, QStringLiteral("&Bemutatkozás"),
                            QStringLiteral("Névjegy !"));
    N1 = Lehetsgek1->addSeparator();
    // "hasznáéatának" is spelt so on purpose; do not correct it.
    Kilps1 = menuItem(Lehetsgek1, QStringLiteral("K&ilépés"),
                      QStringLiteral("Program hasznáéatának befejezése !"));
    connect(Lexikon1, &QAction::triggered, this, &TForm1::Lexikon1Click);
    connect(Keress1, &QAction::triggered, this, &TForm1::Keress1Click);
    connect(Bemutatkozs1, &QAction::triggered, this, &TForm1::Bemutatkozs1Click);
    connect(Kilps1, &QAction::triggered, this, &TForm1::Kilps1Click);

    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight - StatusBarHeight);
    setCentralWidget(client);

    PageControl1 = new QTabWidget(client);
    PageControl1->setGeometry(8, 8, 681, 514);
    PageControl1->setTabPosition(QTabWidget::North);
    PageControl1->setUsesScrollButtons(false);
    TabSheet1 = new TTabSheet;
    TabSheet2 = new TTabSheet;
    TabSheet3 = new TTabSheet;
    PageControl1->addTab(TabSheet1, QStringLiteral("Lexikon"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Keresés"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Bemutatkozás"));
    // A screen reader may meet these pages' texts while they are hidden (its
    // status-bar command reads the whole window); shown, they must be seen.
    accessibility::refreshWhenShown(TabSheet2);
    accessibility::refreshWhenShown(TabSheet3);
    // A click on a tab gives the tabs the focus before the page changes, as
    // the platform's page control does; the focus rules of selectPage then
    // leave it there.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(StatusBarHeight);
    StatusBar1->setFont(systemFont(StatusBar1)); // the status-bar font, not the window's
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(HintPanelWidth);
    StatusPanel0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusPanel0->setTextFormat(Qt::PlainText);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setAlignment(Qt::AlignCenter);
    StatusPanel1->setTextFormat(Qt::PlainText);
    for (QLabel *panel : {StatusPanel0, StatusPanel1})
        panel->setForegroundRole(QPalette::ButtonText);
    // Permanent: a temporary status message can never hide them. The clock
    // takes the rest of the bar.
    StatusBar1->addPermanentWidget(StatusPanel0, 0);
    StatusBar1->addPermanentWidget(StatusPanel1, 1);

    v_hints = new HintTracker(StatusPanel0, this);
    v_hints->trackMenu(Lehetsgek1);
    v_hints->trackMenuBar(menuBar());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // Fixed size: the window is exactly its menu bar over the client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::setFramePalette()
{
    // The face alone is the frame's own: every other role follows the
    // application's palette, also when the desktop's scheme changes.
    QPalette framePalette; // no role set
    framePalette.setColor(QPalette::Window, QApplication::palette(this).color(QPalette::Button));
    setPalette(framePalette);
}

void TForm1::selectPage(int index)
{
    if (index >= 0 && index < PageControl1->count())
        PageControl1->setCurrentIndex(index); // no change when already in front
}

// Qt has already moved the focus into the new page if it was inside the page
// being left (and only then); the page control's rule is the first control
// of the new page in tab order, else the page itself.
void TForm1::pageChanged(int index)
{
    QWidget *page = PageControl1->widget(index);
    QWidget *focus = focusWidget();
    if (!page || !focus || !(focus == page || page->isAncestorOf(focus)))
        return;
    QWidget *first = firstFocusable(page);
    (first ? first : page)->setFocus(Qt::OtherFocusReason);
}

void TForm1::makeHiddenParts()
{
    TabSheet2->make();
    TabSheet3->make();
    viewer();
}

TForm2 *TForm1::viewer()
{
    // Hidden until a double click opens it; it reads this window's query
    // and data source, and shows the row current when it is made.
    if (!Form2)
        Form2 = new TForm2(this, FDQuery1, DataSource1);
    return Form2;
}

void TForm1::setHintLine(const QString &text)
{
    v_hints->showUntilChanged(text);
}

void TForm1::Lexikon1Click()
{
    selectPage(ListPage);
}

void TForm1::Keress1Click()
{
    selectPage(SearchPage);
}

void TForm1::Bemutatkozs1Click()
{
    selectPage(IntroPage);
}

void TForm1::Timer1Timer()
{
    StatusPanel1->setText(clockText(QDateTime::currentDateTime(), QLocale::system()));
}

void TForm1::setVisible(bool visible)
{
    if (visible && v_firstShow) {
        v_firstShow = false;
        FormShow();
        if (v_startedUp) {
            // Centred before it appears, by its inside; by its frame once
            // the window manager has framed it.
            layout()->activate();
            centreFrame(this);
            centreFrameWhenShown(this);
            // The page in front is the list, unless step 9 never ran:
            // the page the layout left in front is then seen first, made
            // here as it is shown with the window, not by a page change.
            static_cast<TTabSheet *>(PageControl1->currentWidget())->make();
            afterFirstPicture(this, [this] { makeHiddenParts(); });
        }
    }
    if (visible && !v_startedUp)
        return; // a failed start-up: never shown, the program ends
    QMainWindow::setVisible(visible);
}
