#pragma once

#include <QDialog>

class Announcer;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TBitBtn;
class TDataSource;
class TDBNavigator;
class TFDQuery;
class TBindSourceDB;

// The poem viewer: title, date note and text of the current row, and a
// navigator over the main window's result set. Shown modally; closing hides.
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 410;
    static constexpr int ClientHeight = 512;

    // `owner` is the main window; `query` and `source` are its FDQuery1 and
    // DataSource1, resolved once here.
    TForm2(QWidget *owner, TFDQuery *query, TDataSource *source);
    ~TForm2() override;

    int ShowModal();

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Panel2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    TBitBtn *BitBtn1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TDBNavigator *DBNavigator1 = nullptr;
    TBindSourceDB *BindSourceDB1 = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The current poem as a screen reader is told it: title and date note.
    QString poemText() const;
    // Keeps the window's accessible description on the current poem.
    void describePoem();
    // Says the poem a navigator move went to, or that the button is
    // disabled.
    void tellMove();
    void tellRefused(int button);

    Announcer *v_announcer = nullptr;

    bool v_placed = false;     // centred once, then kept where the user leaves it
    bool v_accentRoom = false; // the labels' room for accents, made at the first show
    bool v_memoFont = false;   // the memo's own font, set before the first show
};
