// The introduction page on the started main window: the labels as laid out,
// and the five links, clicked through the window as a user clicks them.
#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>

#include "Hint.h"
#include "HintTracker.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TahomaFont.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QString MailHint = QStringLiteral("E-mail küldése a készítőnek !");
const QString WebHint = QStringLiteral("Cím behívása Internet programba !");

// Decodes the contact macros as UTF-8, so the expected texts and link targets compare as QStrings
// even with accented letters.
QString setting(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Every test row gets a newly started main window turned to the introduction page. Clicks and keys
// act on the real labels, and the links they ask to open are collected in m_effects.opened, which
// the tests compare with the expected list. The label positions in labels_data are also the basis
// for the click points further down.
class IntroPageTest : public QObject
{
    Q_OBJECT

private slots:
#ifdef Q_OS_WIN
    // The user's own hyperlink and menu-highlight colours, ones that no
    // toolkit default has, the latter unlike the highlight.
    void initTestCase()
    {
        // Read the current colours before changing them: SetSysColors acts on the whole desktop
        // and not just this process, and cleanupTestCase needs these values to put it back.
        m_hotLight = GetSysColor(COLOR_HOTLIGHT);
        m_menuHighlight = GetSysColor(COLOR_MENUHILIGHT);
        const INT elements[] = {COLOR_HOTLIGHT, COLOR_MENUHILIGHT};
        const COLORREF chosen[] = {RGB(0x12, 0x6e, 0x5a), RGB(0x7a, 0x1e, 0x9c)};
        // The count must equal the length of both arrays, which are paired by position. This runs
        // before any form is built, so the labels see the chosen colours from the start.
        QVERIFY(SetSysColors(2, elements, chosen));
    }

    void cleanupTestCase()
    {
        const INT elements[] = {COLOR_HOTLIGHT, COLOR_MENUHILIGHT};
        const COLORREF before[] = {m_hotLight, m_menuHighlight};
        SetSysColors(2, elements, before);
    }
#endif

    // The record is emptied before the forms start, so a test sees only the links opened in its
    // own window. Page index 2 has to be selected for its labels to be visible and to receive
    // clicks.
    void init()
    {
        m_effects = RecordedEffects();
        m_forms = std::make_unique<StartedForms>(m_effects);
        m_forms->form1->selectPage(2);
    }

    void cleanup()
    {
        m_forms.reset();
    }

    // One row per label, giving what differs between them; the left edge, width and height are the
    // same for all and are checked in labels(). A label with top t covers rows t to t + 38, so
    // Label4 (192 to 230) and Label5 (218 to 256) overlap.
    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("style"); // b bold, i italic, u underlined
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        const QPalette system = QApplication::palette();
        const QColor teal(0, 128, 128);
#ifdef Q_OS_WIN
        const QColor hyperlink(0x12, 0x6e, 0x5a);     // the system's, set above
        const QColor menuHighlight(0x7a, 0x1e, 0x9c); // the same
#else
        const QColor hyperlink(0, 0, 255); // fixed, whatever the desktop's link colour
        const QColor menuHighlight = system.color(QPalette::Highlight); // no system colour
#endif
        QTest::newRow("Label1") << "Label1" << 32 << 32 << "b" << hyperlink
                                << QStringLiteral("Zelmor összes költeménye");
        QTest::newRow("Label2") << "Label2" << 96 << 24 << "bi" << menuHighlight
                                << QStringLiteral("Készítette: Dravec.");
        QTest::newRow("Label3") << "Label3" << 160 << 21 << "" << teal
                                << setting(ZELMOR_CONTACT_ADDRESS);
        QTest::newRow("Label4") << "Label4" << 192 << 21 << "" << teal
                                << QStringLiteral("Tel.: ") + setting(ZELMOR_CONTACT_PHONE) + ".";
        QTest::newRow("Label5") << "Label5" << 218 << 21 << "u" << teal
                                << QStringLiteral("E-mail: ") + setting(ZELMOR_CONTACT_EMAIL);
        QTest::newRow("Label6") << "Label6" << 274 << 21 << "u" << teal
                                << setting(ZELMOR_CONTACT_HOME);
        QTest::newRow("Label7") << "Label7" << 308 << 21 << "u" << teal
                                << setting(ZELMOR_CONTACT_SITE2);
        QTest::newRow("Label8") << "Label8" << 342 << 21 << "u" << teal
                                << setting(ZELMOR_CONTACT_SITE3);
        QTest::newRow("Label9") << "Label9" << 376 << 21 << "u" << teal
                                << QStringLiteral("Android alkalmazások - Google Play ");
        QTest::newRow("Label13")
            << "Label13" << 424 << 21 << "i" << QColor(128, 0, 128)
            << QStringLiteral("Nyilvántartó programok fejlesztése Windows és Android eszközökre !");
    }

    void labels()
    {
        QFETCH(QString, name);
        QFETCH(int, top);
        QFETCH(int, pixelSize);
        QFETCH(QString, style);
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        // The row carries a name because the data function runs before init() has built the forms,
        // when there is no label to point to yet.
        TLabel *label = labelNamed(name);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), m_forms->form1->TabSheet3);
        QCOMPARE(label->geometry(), QRect(12, top, 646, 39));
        // Equal minimum and maximum sizes mean the label is fixed and no layout can stretch it.
        QCOMPARE(label->minimumSize(), label->maximumSize());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        const QFont font = label->font();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), style.contains('b'));
        QCOMPARE(font.italic(), style.contains('i'));
        QCOMPARE(font.underline(), style.contains('u'));
        // The program's face for the style: Tahoma, or its bold stand-in.
        QCOMPARE(font.families(),
                 tahoma(pixelSize, style.contains('b'), style.contains('i')).families());
        QCOMPARE(label->palette().color(label->foregroundRole()), colour);

        // Underlining is what marks a link in the table, so the hint, the cursor and the underline
        // are all required to agree. Of the links, only Label5 has the mail hint.
        const bool link = style.contains('u');
        const QString expectedHint = !link ? QString() : name == "Label5" ? MailHint : WebHint;
        QCOMPARE(hint::of(label), expectedHint);
        QCOMPARE(label->toolTip(), expectedHint);
        // cursor() on a widget without its own cursor returns the parent's, so the attribute tells
        // whether the label set one, and the shape is checked only for links.
        QCOMPARE(label->testAttribute(Qt::WA_SetCursor), link);
        if (link)
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }

    // Clicks go through the window, which hands them to the label on top at
    // that point, exactly as for a real pointer.
    void clicks_data()
    {
        // An empty target means that nothing may open, and an empty name under the point means
        // that no label lies there.
        QTest::addColumn<QPoint>("at"); // page coordinates
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("target");
        const QString mail = QStringLiteral("mailto:") + setting(ZELMOR_CONTACT_EMAIL);
        const QString home = setting(ZELMOR_CONTACT_HOME);
        const QString site2 = setting(ZELMOR_CONTACT_SITE2);
        const QString site3 = setting(ZELMOR_CONTACT_SITE3);
        const QString store = setting(ZELMOR_CONTACT_STORE);
        // Overlap strips: the label lower in the table lies on top.
        QTest::newRow("Label3/Label4 strip") << QPoint(335, 195) << "Label4" << QString();
        // Row 225 lies in both Label4 (192 to 230) and Label5 (218 to 256). The one on top must
        // take the click, here a link lying over a plain label.
        QTest::newRow("Label4/Label5 strip") << QPoint(335, 225) << "Label5" << mail;
        QTest::newRow("Label6/Label7 strip") << QPoint(335, 310) << "Label7" << site2;
        QTest::newRow("Label7/Label8 strip") << QPoint(335, 344) << "Label8" << site3;
        QTest::newRow("Label8/Label9 strip") << QPoint(335, 378) << "Label9" << store;
        // The whole box of a link: text, far left, far right, bottom edge.
        QTest::newRow("Label5 text") << QPoint(335, 228) << "Label5" << mail;
        // The last row of the box, 218 + 39 - 1 = 256; the click must count well below the text
        // too.
        QTest::newRow("Label5 bottom") << QPoint(335, 256) << "Label5" << mail;
        QTest::newRow("Label6 left end") << QPoint(13, 280) << "Label6" << home;
        // The boxes span columns 12 to 657, so 13 and 656 are one pixel inside either end.
        QTest::newRow("Label6 right end") << QPoint(656, 280) << "Label6" << home;
        // Row 306 is still clear of Label7, which starts at 308, so only Label6 can answer.
        QTest::newRow("Label6 below text") << QPoint(335, 306) << "Label6" << home;
        // The very last pixel of the box: 12 + 646 - 1 = 657 and 376 + 39 - 1 = 414.
        QTest::newRow("Label9 bottom corner") << QPoint(657, 414) << "Label9" << store;
        // Labels that are no links.
        QTest::newRow("Label1") << QPoint(335, 45) << "Label1" << QString();
        QTest::newRow("Label2") << QPoint(335, 100) << "Label2" << QString();
        QTest::newRow("Label3") << QPoint(335, 170) << "Label3" << QString();
        QTest::newRow("Label13") << QPoint(335, 430) << "Label13" << QString();
        // Label5 ends at row 256 and Label6 starts at 274, so 265 falls in the gap.
        QTest::newRow("between Label5 and Label6") << QPoint(335, 265) << "" << QString();
        QTest::newRow("right of the boxes") << QPoint(665, 280) << "" << QString();
    }

    void clicks()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, under);
        QFETCH(QString, target);
        TForm1 &f = *m_forms->form1;
        QWidget *page = f.TabSheet3;
        // childAt() returns the topmost visible child, or null where the page is bare, which the
        // next line turns into the empty name used in the table.
        QWidget *hit = page->childAt(at);
        QCOMPARE(hit ? hit->objectName() : QString(), under);
        // Over a link the hint line reads the link's hint; elsewhere nothing.
        const QString expectedHint = target.isEmpty()    ? QString()
                                     : under == "Label5" ? MailHint
                                                         : WebHint;
        QCOMPARE(HintTracker::hintAt(page->mapToGlobal(at)), expectedHint);

        const int pageBefore = f.PageControl1->currentIndex();
        // The event goes to the window, so the point is converted from page to form coordinates
        // and Qt picks the receiving widget itself.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, page->mapTo(&f, at));

        // Comparing the whole list also catches a link opened twice or a second label reacting to
        // the same click.
        QCOMPARE(m_effects.opened, target.isEmpty() ? QStringList() : QStringList{target});
        QCOMPARE(f.PageControl1->currentIndex(), pageBefore);
    }

    void eachClickAsksAgain()
    {
        TForm1 &f = *m_forms->form1;
        // Row 10 of Label8 is page row 352, past the end of Label7 at 346 and above Label9 at 376,
        // so no neighbour covers it.
        const QPoint at = f.Label8->mapTo(&f, QPoint(300, 10));
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        // Without a pause longer than the double-click interval, the second press would count as
        // part of a double click, which opens the link only once.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        const QString site3 = setting(ZELMOR_CONTACT_SITE3);
        QCOMPARE(m_effects.opened, (QStringList{site3, site3}));
    }

    // The second press of a double click is not another click.
    void doubleClickAsksOnce()
    {
        TForm1 &f = *m_forms->form1;
        const QPoint at = f.Label9->mapTo(&f, QPoint(300, 10));
        QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(m_effects.opened, QStringList{setting(ZELMOR_CONTACT_STORE)});
    }

    // A press dragged off the link before release is no click.
    void releaseOutsideIsNoClick()
    {
        TForm1 &f = *m_forms->form1;
        // The box is 39 high, so y = 60 is outside it. That is page row 334, inside Label7's box,
        // yet neither link may open.
        QTest::mousePress(f.Label6, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
        QTest::mouseRelease(f.Label6, Qt::LeftButton, Qt::NoModifier, QPoint(300, 60));
        QCOMPARE(m_effects.opened, QStringList());
        // A right click well inside the box must open nothing either.
        QTest::mouseClick(f.Label6, Qt::RightButton, Qt::NoModifier, QPoint(300, 10));
        QCOMPARE(m_effects.opened, QStringList());
    }

    // From the page tabs, Tab reaches the five links in page order; each is
    // told as a focused link with its text, and shows a focus mark.
    void linksAreTabStopsInPageOrder()
    {
        TForm1 &f = *m_forms->form1;
        f.PageControl1->tabBar()->setFocus();
        // Focus can arrive only after the window has been activated, so this waits for it; the
        // first Tab has to start from the tab bar.
        QTRY_VERIFY(f.PageControl1->tabBar()->hasFocus());
        for (TLabel *link : {f.Label5, f.Label6, f.Label7, f.Label8, f.Label9}) {
            // Taken before Tab moves the focus here, so the comparison at the end of the loop
            // shows the focus mark itself.
            const QImage unfocused = link->grab().toImage();
            // The key goes to whichever widget has the focus, so each pass continues from the link
            // reached in the previous one and a wrong tab order fails at the first misplaced stop.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), link);
            QAccessibleInterface *told = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(told->role(), QAccessible::Link);
            QCOMPARE(told->text(QAccessible::Name), link->text());
            QVERIFY(told->state().focusable);
            QVERIFY(told->state().focused);
            QVERIFY(link->grab().toImage() != unfocused);
        }
        for (TLabel *label : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label13})
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Moving through the links by keyboard must not open them.
        QCOMPARE(m_effects.opened, QStringList());
    }

    void keysOpenTheFocusedLink_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
        // Qt reports the keypad's Enter with KeypadModifier set, so this modifier must not block
        // opening the way Ctrl does in the row below.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0 << false;
    }

    void keysOpenTheFocusedLink()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        TForm1 &f = *m_forms->form1;
        f.Label7->setFocus();
        QTRY_VERIFY(f.Label7->hasFocus());
        QTest::keyClick(f.Label7, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_effects.opened,
                 opens ? QStringList{setting(ZELMOR_CONTACT_SITE2)} : QStringList());
        // Whether or not the key opened the link, it must not turn the page.
        QCOMPARE(f.PageControl1->currentIndex(), 2);
    }

    // A click opens the link and leaves the focus where it was.
    void clickTakesNoFocus()
    {
        TForm1 &f = *m_forms->form1;
        f.PageControl1->tabBar()->setFocus();
        QTRY_VERIFY(f.PageControl1->tabBar()->hasFocus());
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          f.Label6->mapTo(&f, QPoint(300, 10)));
        QCOMPARE(m_effects.opened, QStringList{setting(ZELMOR_CONTACT_HOME)});
        QCOMPARE(QApplication::focusWidget(), f.PageControl1->tabBar());
    }

private:
#ifdef Q_OS_WIN
    COLORREF m_hotLight = 0;
    COLORREF m_menuHighlight = 0;
#endif
    // Looks up the label in the current window and gives null for an unknown name. The table is
    // built on each call because init() replaces the forms, and pointers kept from an earlier test
    // would dangle.
    TLabel *labelNamed(const QString &name) const
    {
        TForm1 &f = *m_forms->form1;
        const QHash<QString, TLabel *> labels{
            {"Label1", f.Label1}, {"Label2", f.Label2},  {"Label3", f.Label3}, {"Label4", f.Label4},
            {"Label5", f.Label5}, {"Label6", f.Label6},  {"Label7", f.Label7}, {"Label8", f.Label8},
            {"Label9", f.Label9}, {"Label13", f.Label13}};
        return labels.value(name);
    }

    // Declared before m_forms so that it is destroyed after it: the forms are started with this
    // record and must not outlive it.
    RecordedEffects m_effects;
    std::unique_ptr<StartedForms> m_forms;
};

QTEST_MAIN(IntroPageTest)
#include "tst_intropage.moc"
