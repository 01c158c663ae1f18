// The search page: the phrase box, the start and reset buttons and the hit
// count. Both buttons swap the statement of FDQuery1 and bring the poem list
// to the front.
#include "Unit1.h"

#include "Accessibility.h"

#include "ClickRouter.h"
#include "Effects.h"
#include "Hint.h"
#include "SearchStatement.h"
#include "SqlWaitCursor.h"
#include "TBitBtn.h"
#include "TFDQuery.h"
#include "TahomaFont.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace {

// The window's font (Tahoma, 11 px), bold.
QFont boldFont()
{
    return tahoma(11, true);
}

// Sized to its text when the page is first shown (SizeOnFirstShow).
QLabel *boldLabel(QWidget *page, const char *name, int left, int top, const QString &text)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(boldFont());
    label->move(left, top);
    return label;
}

// Runs `size` once, when `page` is first shown and before it is painted.
// Giving the phrase box its bold font or measuring the bold labels loads
// that font, which the first picture (the poem list in front) does not need.
class SizeOnFirstShow : public QObject
{
public:
    SizeOnFirstShow(QWidget *page, std::function<void()> size)
        : QObject(page), m_size(std::move(size))
    {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_size) {
            watched->removeEventFilter(this);
            std::exchange(m_size, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> m_size;
};

// A horizontal rule: 3 px high with a raised one-pixel bevel.
QFrame *rule(QWidget *page, const char *name, int top)
{
    auto *frame = new QFrame(page);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(48, top, 569, 3);
    frame->setFocusPolicy(Qt::NoFocus);
    accessibility::markRule(frame);
    return frame;
}

TBitBtn *button(QWidget *page, const char *name, int top, const QString &caption,
                const QString &glyph)
{
    auto *btn = new TBitBtn(caption, page);
    btn->setObjectName(QLatin1String(name));
    btn->setGlyphSource(glyph);
    btn->setGeometry(48, top, 569, 25);
    // Enter on the focused button itself clicks it, as Space does. Enter in
    // the phrase box starts nothing: a main window, unlike a dialog, has no
    // default button for it to press.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), btn);
        enter->setContext(Qt::WidgetShortcut);
        QObject::connect(enter, &QShortcut::activated, btn, &TBitBtn::click);
    }
    hint::set(btn, QStringLiteral("Keresés indítása !"));
    return btn;
}

} // namespace

void TForm1::buildSearchPage()
{
    QWidget *page = TabSheet2;

    Label10 = boldLabel(page, "Label10", 48, 80, QStringLiteral("Keresendő kifejezés:"));

    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Its bold font is set with the labels' sizes, at the page's first show.
    Edit1->setGeometry(48, 99, 569, 21);
    // The phrase has no length limit; QLineEdit would otherwise cut it at 32767.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setText(v_phrase); // the start-up sequence's, unless it never came so far

    BitBtn1 = button(page, "BitBtn1", 144, QStringLiteral("Keresés indítása"),
                     QStringLiteral(":/glyphs/hand-left.bmp"));
    Panel1 = rule(page, "Panel1", 192);

    Label11 = boldLabel(page, "Label11", 48, 256, QStringLiteral("Keresés eredménye /találat/:"));
    // The hit count is left-aligned in a box reaching to the rules' right
    // edge, so a longer number simply grows to the right.
    Label12 = boldLabel(page, "Label12", 240, 256, v_hits);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    new SizeOnFirstShow(page, [this] {
        Edit1->setFont(boldFont());
        for (QLabel *label : {Label10, Label11, Label12})
            label->adjustSize();
        Label12->resize(617 - 240, Label12->height());
    });

    Panel2 = rule(page, "Panel2", 336);
    BitBtn2 = button(page, "BitBtn2", 400, QStringLiteral("Korábbi keresés törlése /alaphelyzet/"),
                     QStringLiteral(":/glyphs/hand-up.bmp"));

    // The labels name what they stand beside, for screen readers: the phrase
    // box takes its accessible name from Label10; Label12 keeps the number as
    // its name and is labelled by Label11.
    Label10->setBuddy(Edit1);
    Label11->setBuddy(Label12);
    setHitLabel(v_hits);

    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(BitBtn1, &TBitBtn::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &TBitBtn::clicked, this, &TForm1::BitBtn2Click);
}

// The hit count also describes the phrase box: a screen reader speaks it
// after the phrase when the focus comes back to the box, while the label
// itself is no tab stop (and only its own line in a flat review).
void TForm1::setHitLabel(const QString &text)
{
    v_hits = text;
    if (!Label12)
        return; // the page takes it when it is made
    Label12->setText(text);
    Edit1->setAccessibleDescription(Label11->text() + u' ' + text);
}

void TForm1::setPhrase(const QString &text)
{
    if (Edit1)
        Edit1->setText(text);
    else
        v_phrase = text; // the page takes it when it is made
}

// Both buttons: the statement swap, the hit count and the list in front.
// The wait cursor lives inside the try block: it is gone before the error
// report shows. A failure skips the remaining steps, so the hit label keeps
// its number, the search page stays in front and, on reset, the phrase stays.
// Presses made while the statement runs are handled afterwards by what was
// under them then (the busy section), so a second click on a button is a
// new search or reset, not a click on the list that came to the front.
void TForm1::showStatement(const QString &text, PhraseAfter phrase)
{
    try {
        const ClickRouter::BusySection busy(*v_clicks, this);
        const SqlWaitCursor wait;
        statements::swap(*FDQuery1, text);
        if (phrase == ClearPhrase)
            setPhrase(QString());
        setHitLabel(QString::number(FDQuery1->recordCount()));
        selectPage(ListPage);
    } catch (const std::exception &error) {
        v_effects.showErrorReport(QString::fromUtf8(error.what()));
    }
}

void TForm1::BitBtn1Click()
{
    showStatement(statements::search(Edit1 ? Edit1->text() : v_phrase), KeepPhrase);
}

void TForm1::BitBtn2Click()
{
    showStatement(statements::listAll(), ClearPhrase);
}
