#include "Unit2.h"

#include "AccentHeight.h"
#include "Accessibility.h"
#include "Announcer.h"
#include "FrameCentring.h"
#include "TBindSourceDB.h"
#include "TBitBtn.h"
#include "TDBNavigator.h"
#include "TFDQuery.h"
#include "TPanel.h"
#include "TahomaFont.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>

namespace {

// Room above the text for accents on capitals (É, Ő), which the Tahoma we
// register draws above its ascent: a label draws its text from the top of
// its contents and cuts whatever lies above. It also clips the text to its
// contents once the text is taller than them, so the contents keep the
// font's full height, and the box grows upward by what it lacks. The text
// then sits about where a font whose ascent covers the accents puts it.
void makeAccentRoom(QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const int room = qMax(0, accentHeight(metrics) - metrics.ascent() + 1); // one clear row
    const int missing = qMax(0, room + metrics.height() - label->height());
    QRect box = label->geometry();
    box.setTop(box.top() - missing);
    label->setGeometry(box);
    label->setContentsMargins(0, room, 0, 0);
}

} // namespace

TForm2::TForm2(QWidget *owner, TFDQuery *query, TDataSource *source)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint) // no sizing frame on Windows
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral(" Találat:")); // the leading blank is meant; keep it
    setFixedSize(ClientWidth, ClientHeight);
    setSizeGripEnabled(false);
    setFont(tahoma(11, false, false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    auto *panel1 = new TPanel(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setBevels(TPanel::Raised, TPanel::None, 0);
    panel1->setGeometry(0, 0, ClientWidth, 97);
    panel1->setFont(tahoma(15, true, true));
    Panel1 = panel1;

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(7, 24, 396, 19);
    Label1->setFont(tahoma(16, true, false));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(false);

    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(7, 56, 396, 18);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(false);
    // Their room for accents is made at the first show (showEvent): measuring
    // loads two bold fonts that the main window's first picture does not
    // need, and the viewer is hidden at start-up.

    auto *panel2 = new TPanel(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setBevels(TPanel::Raised, TPanel::Lowered, 5);
    panel2->setGeometry(0, 97, ClientWidth, ClientHeight - 97);
    Panel2 = panel2;

    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(7, 7, 396, 292);
    // Its 15-px font is set just before the first show (setVisible): setting
    // it lays the text out and loads the font, which the main window's first
    // picture does not need.
    Memo1->setReadOnly(true);
    // A read-only memo still has its caret: the keys move and select.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setUndoRedoEnabled(false);
    Memo1->setTabChangesFocus(true);
    // A screen reader names the text by what it is; the title above it is
    // read from its own label.
    Memo1->setAccessibleName(QStringLiteral("Vers"));

    BitBtn1 = new TBitBtn(QStringLiteral("Fotó"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(24, 320, 177, 25);
    BitBtn1->setGlyphSource(QStringLiteral(":/glyphs/foto.bmp"));

    BitBtn2 = new TBitBtn(QStringLiteral("Felolvas"), Panel2);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(215, 320, 178, 25);
    BitBtn2->setGlyphSource(QStringLiteral(":/glyphs/felolvas.bmp"));

    DBNavigator1 = new TDBNavigator(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->move(24, 360);
    DBNavigator1->setDataSource(source);

    setTabOrder(Memo1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    // Then the navigator's buttons, and back to the text.
    QWidget *previous = BitBtn2;
    for (int b = TDBNavigator::First; b <= TDBNavigator::Last; ++b) {
        QWidget *button = DBNavigator1->button(TDBNavigator::Button(b));
        setTabOrder(previous, button);
        previous = button;
    }

    // The title and the date note caption the text: a screen reader reads
    // them as the window's description when it opens (describePoem).
    accessibility::markCaption(Label1, Memo1);
    accessibility::markCaption(Label2, Memo1);
    // Moves in the list while the viewer is hidden tell a screen reader of
    // its labels and buttons; when it opens, they must be seen again.
    accessibility::refreshWhenShown(this);
    v_announcer = new Announcer(this);

    // The navigator from the keyboard wherever the focus is.
    const std::pair<QKeySequence, TDBNavigator::Button> keys[] = {
        {QKeySequence(Qt::ALT | Qt::Key_Home), TDBNavigator::First},
        {QKeySequence(Qt::ALT | Qt::Key_Left), TDBNavigator::Prior},
        {QKeySequence(Qt::ALT | Qt::Key_Right), TDBNavigator::Next},
        {QKeySequence(Qt::ALT | Qt::Key_End), TDBNavigator::Last},
    };
    for (const auto &[sequence, button] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setAutoRepeat(button == TDBNavigator::Prior || button == TDBNavigator::Next);
        connect(shortcut, &QShortcut::activated, this,
                [this, which = button] { DBNavigator1->press(which); });
    }
    connect(DBNavigator1, &TDBNavigator::moved, this, &TForm2::tellMove);
    connect(DBNavigator1, &TDBNavigator::refused, this,
            [this](TDBNavigator::Button which) { tellRefused(which); });

    BindSourceDB1 = new TBindSourceDB(query, this);
    BindSourceDB1->setObjectName(QStringLiteral("BindSourceDB1"));
    BindSourceDB1->linkCaption(QStringLiteral("CIM"), Label1);   // LinkPropertyToFieldCaption
    BindSourceDB1->linkCaption(QStringLiteral("DATUM"), Label2); // LinkPropertyToFieldCaption2
    BindSourceDB1->linkMemo(QStringLiteral("VERS"), Memo1);      // LinkControlToField1
    connect(BindSourceDB1, &TBindSourceDB::written, this, &TForm2::describePoem);
    describePoem(); // the row current now, when made after the query opened
}

QString TForm2::poemText() const
{
    QStringList parts{Label1->text(), Label2->text()};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

void TForm2::describePoem()
{
    const QString poem = poemText();
    if (accessibleDescription() != poem)
        setAccessibleDescription(poem);
}

void TForm2::tellMove()
{
    // The focus stays on the button or in the text, whose changes a screen
    // reader does not speak unasked: the poem moved to is said aloud, also
    // when the next press changes nothing but the poem.
    v_announcer->say(poemText());
}

void TForm2::tellRefused(int button)
{
    const QToolButton *b = DBNavigator1->button(TDBNavigator::Button(button));
    v_announcer->say(b->accessibleName() + QStringLiteral(": nem elérhető"));
}

TForm2::~TForm2() = default;

int TForm2::ShowModal()
{
    if (!v_placed) {
        // Centred in the work area the first time, by its frame once the
        // window manager has told it; after that a hidden window keeps its
        // place and opens where it was left.
        create();
        centreFrame(this);
        centreFrameWhenShown(this);
        v_placed = true;
    }
    Memo1->setFocus(Qt::OtherFocusReason);
    return exec();
}

void TForm2::setVisible(bool visible)
{
    // Before any child is shown, so the first show lays out, scrolls and
    // paints the text in this font only.
    if (visible && !v_memoFont) {
        Memo1->setFont(tahoma(15, false, false));
        v_memoFont = true;
    }
    QDialog::setVisible(visible);
}

void TForm2::showEvent(QShowEvent *event)
{
    // Before the first layout and paint of the shown viewer.
    if (!v_accentRoom) {
        makeAccentRoom(Label1);
        makeAccentRoom(Label2);
        v_accentRoom = true;
    }
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    // Only the close button and the system menu close the viewer.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
