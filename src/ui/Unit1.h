#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "TFDConnection.h"
#include "TTabSheet.h"

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;
class TBitBtn;
class ClickRouter;
class Effects;
class TDataSource;
class TDBGrid;
class TFDQuery;
class TForm2;
class TLabel;
class HintTracker;
namespace platform {
class FileClaim;
}

// The main window: poem list, search and introduction pages, menu, hint line
// and clock. It owns the connection, the query and the data source. Its
// boxes and links go through the effects it is given.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // The whole program: this window, then its viewer. `effects` must
    // outlive the window.
    explicit TForm1(Effects &effects, QWidget *parent = nullptr);
    ~TForm1() override;

    // The viewer over this window's query, owned by this window; shown from
    // the list's double click. Null until made (makeHiddenParts, viewer()).
    TForm2 *Form2 = nullptr;

    // --- data objects
    TFDConnection FDConnection1;
    TFDQuery *FDQuery1 = nullptr;
    TDataSource *DataSource1 = nullptr;

    // --- frame
    QMenu *Lehetsgek1 = nullptr;
    QAction *Lexikon1 = nullptr;
    QAction *Keress1 = nullptr;
    QAction *Bemutatkozs1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Kilps1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TTabSheet *TabSheet1 = nullptr;
    TTabSheet *TabSheet2 = nullptr; // its contents made late, as TabSheet3's
    TTabSheet *TabSheet3 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr; // hint line
    QLabel *StatusPanel1 = nullptr; // clock
    QTimer *Timer1 = nullptr;

    // --- poem list page
    TDBGrid *DBGrid1 = nullptr;

    // --- search page, null until made (makeHiddenParts)
    QLabel *Label10 = nullptr;
    QLineEdit *Edit1 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    QFrame *Panel2 = nullptr;
    TBitBtn *BitBtn2 = nullptr;

    // --- introduction page, null until made (makeHiddenParts)
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *Label9 = nullptr;
    TLabel *Label13 = nullptr;

    // The working directory, captured once by the start-up sequence.
    QString v_prdir;

    // The pages of PageControl1, by index.
    enum Page { ListPage = 0, SearchPage = 1, IntroPage = 2 };

    // Select page: brings page `index` to the front with the focus rules of
    // the page control.
    void selectPage(int index);

    // Makes what the first picture does not show: the search and the
    // introduction pages' contents and the viewer. It runs by itself on the
    // event loop's turn after the first picture; a page is made before that
    // if it is shown first, the viewer if the list opens it first. Does
    // nothing the second time.
    void makeHiddenParts();
    // The viewer, made now if it was not yet.
    TForm2 *viewer();

    // Set hint line: writes panel 0 at once, leaving the current hint as it
    // was (so the text stays until the hint under the pointer changes).
    void setHintLine(const QString &text);
    HintTracker *hintTracker() const { return v_hints; }

    // True once the start-up sequence has run to its end; false before the
    // first show and after a failed step.
    bool startedUp() const { return v_startedUp; }

    // The desktop session is ending: the window may be closed without the
    // exit question, and the database file stays.
    void sessionEnding();

    // Handlers.
    void FormShow(); // Unit1Startup.cpp: the start-up sequence
    void FormClose(QCloseEvent *event);
    void Kilps1Click();
    void Lexikon1Click();
    void Keress1Click();
    void Bemutatkozs1Click();
    void Timer1Timer();
    void DBGrid1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void Label5Click() { openLink(&TForm1::Label5); }
    void Label6Click() { openLink(&TForm1::Label6); }
    void Label7Click() { openLink(&TForm1::Label7); }
    void Label8Click() { openLink(&TForm1::Label8); }
    void Label9Click() { openLink(&TForm1::Label9); }

    // The first show runs FormShow before the window becomes visible; after
    // a failed step the window stays hidden for good.
    void setVisible(bool visible) override;

signals:
    // Start-up step `step` (1 to 9) has run to its end; the next one starts
    // when the receivers return.
    void startupStepDone(int step);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override; // Unit1Intro.cpp: the page's colours

private:
    void buildFrame();
    void setFramePalette();                // the button face as the window's
    void buildListPage();                  // Unit1List.cpp
    void buildSearchPage();                // Unit1Search.cpp
    void buildIntroPage();                 // Unit1Intro.cpp
    void openLink(TLabel *TForm1::*label); // Unit1Intro.cpp: the link's target, to the desktop
    enum PhraseAfter { KeepPhrase, ClearPhrase };
    void showStatement(const QString &text, PhraseAfter phrase); // Unit1Search.cpp: both buttons
    void colourIntroPage(); // Unit1Intro.cpp: from the scheme in force
    // Unit1Search.cpp: Edit1's text, and Label12's, which also describes
    // the phrase box; kept for the page until it is made.
    void setPhrase(const QString &text);
    void setHitLabel(const QString &text);
    void pageChanged(int index);
    bool exitConfirmed(); // Unit1Exit.cpp: the exit prompt and question; true on Yes
    void shutdown();      // Unit1Exit.cpp: the shutdown steps after a Yes

    Effects &v_effects;
    std::unique_ptr<platform::FileClaim> v_claim; // held until disconnect
    HintTracker *v_hints = nullptr;
    ClickRouter *v_clicks = nullptr; // which control a press belongs to
    // What the search page shows when it is made: the layout's texts until
    // the start-up sequence writes its own.
    QString v_phrase = QStringLiteral("Edit1");
    QString v_hits = QStringLiteral("0");
    bool v_firstShow = true;
    bool v_startedUp = false;
    bool v_sessionEnding = false;
};
