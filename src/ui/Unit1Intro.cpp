// The introduction page: title, author, the maker's contact lines and five
// links handed to the desktop's mail program or web browser.
#include "Unit1.h"

#include "Effects.h"
#include "Hint.h"
#include "Platform.h"
#include "ProgramPalette.h"
#include "TLabel.h"
#include "TahomaFont.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QPalette>

namespace {

// The maker's contact settings, fixed at build time. A link's caption and its
// target are read from the same setting.
const QString ContactAddress = QString::fromUtf8(ZELMOR_CONTACT_ADDRESS);
const QString ContactPhone = QString::fromUtf8(ZELMOR_CONTACT_PHONE);
const QString ContactEmail = QString::fromUtf8(ZELMOR_CONTACT_EMAIL);
const QString ContactHome = QString::fromUtf8(ZELMOR_CONTACT_HOME);
const QString ContactSite2 = QString::fromUtf8(ZELMOR_CONTACT_SITE2);
const QString ContactSite3 = QString::fromUtf8(ZELMOR_CONTACT_SITE3);
const QString ContactStore = QString::fromUtf8(ZELMOR_CONTACT_STORE);

enum Style { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// Every label of the page: 646 x 39 at left 12, one line, centred at the top
// of its box. Labels are made in the order they lie on top of each other, so
// where boxes overlap the later one takes the pointer and the clicks.
TLabel *introLabel(QWidget *page, const char *name, int top, int pixelSize, int style,
                   const QString &text)
{
    auto *label = new TLabel(page);
    label->setObjectName(QLatin1String(name));
    QFont font = tahoma(pixelSize, style & Bold, style & Italic);
    font.setUnderline(style & Underline);
    label->setFont(font);
    label->setText(text);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(12, top, 646, 39);
    label->setFixedSize(646, 39);
    label->raise();
    label->setFitToBox(true);
    return label;
}

// The label's text colour, its one role of its own: every other follows the
// application's palette when the desktop's scheme changes.
void colour(TLabel *label, const QColor &colour)
{
    QPalette palette; // no role set
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The five links: the label, its handler, where it leads and its hint.
struct Link
{
    TLabel *TForm1::*label;
    void (TForm1::*handler)();
    QString target;
    QString hint;
};

const QString MailHint = QStringLiteral("E-mail küldése a készítőnek !");
const QString WebHint = QStringLiteral("Cím behívása Internet programba !");

const Link Links[] = {
    {&TForm1::Label5, &TForm1::Label5Click, QStringLiteral("mailto:") + ContactEmail, MailHint},
    {&TForm1::Label6, &TForm1::Label6Click, ContactHome, WebHint},
    {&TForm1::Label7, &TForm1::Label7Click, ContactSite2, WebHint},
    {&TForm1::Label8, &TForm1::Label8Click, ContactSite3, WebHint},
    {&TForm1::Label9, &TForm1::Label9Click, ContactStore, WebHint},
};

} // namespace

void TForm1::buildIntroPage()
{
    QWidget *page = TabSheet3;

    Label1 = introLabel(page, "Label1", 32, 32, Bold, QStringLiteral("Zelmor összes költeménye"));
    Label2 = introLabel(page, "Label2", 96, 24, Bold | Italic,
                        QStringLiteral("Készítette: Dravec."));
    Label3 = introLabel(page, "Label3", 160, 21, Regular, ContactAddress);
    Label4 = introLabel(page, "Label4", 192, 21, Regular,
                        QStringLiteral("Tel.: ") + ContactPhone + QLatin1Char('.'));
    Label5 = introLabel(page, "Label5", 218, 21, Underline,
                        QStringLiteral("E-mail: ") + ContactEmail);
    Label6 = introLabel(page, "Label6", 274, 21, Underline, ContactHome);
    Label7 = introLabel(page, "Label7", 308, 21, Underline, ContactSite2);
    Label8 = introLabel(page, "Label8", 342, 21, Underline, ContactSite3);
    // The trailing blank is meant; do not trim it.
    Label9 = introLabel(page, "Label9", 376, 21, Underline,
                        QStringLiteral("Android alkalmazások - Google Play "));
    Label13 = introLabel(
        page, "Label13", 424, 21, Italic,
        QStringLiteral("Nyilvántartó programok fejlesztése Windows és Android eszközökre !"));

    colourIntroPage();

    for (const Link &link : Links) {
        TLabel *label = this->*link.label;
        label->setCursor(Qt::PointingHandCursor);
        label->setLink(true);
        hint::set(label, link.hint);
        label->setToolTip(hint::shortPart(link.hint));
        connect(label, &TLabel::clicked, this, link.handler);
    }
}

void TForm1::colourIntroPage()
{
    const QPalette &face = palette(); // the page's, which the frame's children inherit
    const bool high = ProgramPalette::highContrast();
    const QColor text = face.color(QPalette::WindowText);
    // Under a high-contrast scheme a colour of its that is too faint for the
    // page's texts (GNOME's link colours are 3.4 : 1 and 5.4 : 1, its inverse
    // highlight 1.3 : 1) gives way to its text colour.
    auto legible = [&](const QColor &colour) {
        return high && ProgramPalette::contrast(colour, face.color(QPalette::Window)) < 7.0
                   ? text
                   : colour;
    };
    // The system's hyperlink colour where it has one (Qt's link colour on
    // Windows is a fixed blue). Elsewhere the classic light link blue: a
    // desktop theme's link colour (qt6ct's #0986d3) was chosen for its own
    // backgrounds, not for this page's light face; a high-contrast scheme's
    // own link colour under one.
    const QColor hyperlink = platform::hyperlinkColour();
    if (hyperlink.isValid())
        colour(Label1, hyperlink);
    else
        colour(Label1, high ? legible(face.color(QPalette::Link)) : QColor(0, 0, 255));
    // The menu-highlight colour: the system's own, else the highlight.
    const QColor menuHighlight = platform::menuHighlightColour();
    colour(Label2,
           menuHighlight.isValid() ? menuHighlight : legible(face.color(QPalette::Highlight)));
    // The design's fixed colours, made for a light face: a high-contrast
    // scheme's text colour instead.
    for (TLabel *label : {Label3, Label4, Label5, Label6, Label7, Label8, Label9})
        colour(label, high ? text : QColor(0, 128, 128)); // teal
    colour(Label13, high ? text : QColor(128, 0, 128));   // purple
}

void TForm1::changeEvent(QEvent *event)
{
    // The desktop's colours changed while the program runs: the frame's face
    // is the buttons' again, then the page's texts follow the scheme (once
    // the page is made; it takes the scheme in force then).
    if (event->type() == QEvent::PaletteChange) {
        const QColor face = QApplication::palette(this).color(QPalette::Button);
        if (palette().color(QPalette::Window) != face || palette().color(QPalette::Button) != face)
            setFramePalette(); // comes back here
        else if (Label13)
            colourIntroPage();
    }
    QMainWindow::changeEvent(event);
}

// Each link holds its own target; the shell's answer is not looked at.
void TForm1::openLink(TLabel *TForm1::*label)
{
    for (const Link &link : Links) {
        if (link.label == label)
            v_effects.openUrl(link.target);
    }
}
