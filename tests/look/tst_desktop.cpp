// The program on the desktops users bring: high-density screens (run by
// CTest at 100, 125, 150 and 200 %), a dark desktop palette and a theme's
// own link colour, a machine without Tahoma, screen readers, and the small
// things of input: the wheel over the tabs, Alt alone, the focus on the
// tabs, Qt's own options.
#include "ShellTestSupport.h"

#include "DesktopContrast.h"
#include "Glyph.h"
#include "Hint.h"
#include "HintTracker.h"
#include "ProgramPalette.h"
#include "ProgramStyle.h"
#include "TBitBtn.h"
#include "TDBGrid.h"
#include "TDBNavigator.h"
#include "TLabel.h"
#include "TahomaFont.h"

#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Shows `form` started, and gives its viewer, made by then.
TForm2 &startedViewer(TForm1 &form, const std::function<void(TForm1 &)> &atFirstShow)
{
    showStarted(form, atFirstShow);
    return *form.Form2;
}

// A started program, its main window visible and active; `atFirstShow` runs
// once the window is shown, before the loop has run.
struct Running
{
    explicit Running(std::function<void(TForm1 &)> atFirstShow = {})
        : m_atFirstShow(std::move(atFirstShow))
    {}
    std::function<void(TForm1 &)> m_atFirstShow;
    WorkFolder dir;
    BoxRecorder boxes;
    TForm1 form{boxes};
    TForm2 &viewer = startedViewer(form, m_atFirstShow);
};

// The picture of a window at the screen's scale, as the screen shows it.
QImage picture(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour most pixels of `image` have.
QRgb dominant(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

enum Side { Left, Top, Right, Bottom };

// True when one side of a widget's 1-px frame shows in `image`, a picture of
// `window` at `scale`: along the middle half of the side, a line of device
// pixels inside the frame's outermost logical pixel is clearly darker than
// what lies just outside the widget.
bool sideShows(const QImage &image, qreal scale, QWidget *window, QWidget *framed, Side side)
{
    const QRect r(framed->mapTo(window, QPoint(0, 0)), framed->size());
    const bool vertical = side == Left || side == Right;
    const int edge = (side == Left)    ? r.left()
                     : (side == Top)   ? r.top()
                     : (side == Right) ? r.right()
                                       : r.bottom();
    const int first = int(std::floor(edge * scale));
    const int last = int(std::ceil((edge + 1) * scale)) - 1;
    // Two logical pixels out: past a bevel that may lie right beside it.
    const int outside = int(((side == Left || side == Top) ? edge - 2 + 0.5 : edge + 2 + 0.5)
                            * scale);
    const int from = int(((vertical ? r.top() : r.left()) + (vertical ? r.height() : r.width()) / 4)
                         * scale);
    const int to = int(
        ((vertical ? r.bottom() : r.right()) - (vertical ? r.height() : r.width()) / 4) * scale);
    auto at = [&](int across, int along) {
        return vertical ? image.pixel(across, along) : image.pixel(along, across);
    };
    for (int line = first; line <= last; ++line) {
        int dark = 0;
        for (int along = from; along <= to; ++along) {
            if (qGray(at(line, along)) + 40 <= qGray(at(outside, along)))
                ++dark;
        }
        if (dark * 10 >= (to - from + 1) * 9)
            return true;
    }
    return false;
}

// True when `expected` (with alpha 0 where it is transparent) lies in
// `image` somewhere inside `area`, every opaque pixel exactly.
bool contains(const QImage &image, const QRect &area, const QImage &expected)
{
    for (int y = area.top(); y + expected.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + expected.width() <= area.right() + 1; ++x) {
            bool all = true;
            for (int j = 0; all && j < expected.height(); ++j) {
                for (int i = 0; all && i < expected.width(); ++i) {
                    const QRgb e = expected.pixel(i, j);
                    if (qAlpha(e) == 255
                        && (image.pixel(x + i, y + j) & 0xffffff) != (e & 0xffffff))
                        all = false;
                }
            }
            if (all)
                return true;
        }
    }
    return false;
}

QRect deviceRect(QWidget *window, QWidget *widget, qreal scale)
{
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QRect(QPoint(int(std::floor(r.left() * scale)), int(std::floor(r.top() * scale))),
                 QPoint(int(std::ceil((r.right() + 1) * scale)) - 1,
                        int(std::ceil((r.bottom() + 1) * scale)) - 1));
}

// Every text of the two windows whose colour reads at less than `ratio` on
// what lies under it, as "name: colour on ground is r : 1".
QStringList fainterThan(Running &r, double ratio)
{
    struct Text
    {
        QWidget *widget;
        QPalette::ColorRole role;
        QWidget *page;
    };
    QList<Text> texts;
    for (TLabel *l : {r.form.Label1, r.form.Label2, r.form.Label3, r.form.Label4, r.form.Label5,
                      r.form.Label6, r.form.Label7, r.form.Label8, r.form.Label9, r.form.Label13})
        texts.append({l, l->foregroundRole(), r.form.TabSheet3});
    for (QLabel *l : {r.form.Label10, r.form.Label11, r.form.Label12})
        texts.append({l, l->foregroundRole(), r.form.TabSheet2});
    texts.append({r.form.Edit1, QPalette::Text, r.form.TabSheet2});
    texts.append({r.form.BitBtn1, QPalette::ButtonText, r.form.TabSheet2});
    texts.append({r.form.PageControl1->tabBar(), QPalette::WindowText, nullptr});
    texts.append({r.form.StatusPanel1, QPalette::WindowText, nullptr});
    texts.append({r.viewer.Label1, QPalette::WindowText, nullptr});
    texts.append({r.viewer.Memo1->viewport(), QPalette::Text, nullptr});
    QStringList faint;
    for (const Text &t : texts) {
        if (t.page)
            r.form.PageControl1->setCurrentWidget(t.page);
        const QRgb under = dominant(
            t.widget->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QColor colour = t.widget->palette().color(t.role);
        const double measured = contrast(colour.rgb(), under);
        if (measured < ratio)
            faint << QStringLiteral("%1: %2 on %3 is %4 : 1")
                         .arg(t.widget->objectName(), colour.name(), QColor(under).name())
                         .arg(measured, 0, 'f', 2);
    }
    // The list's cells: the model's colour, else the palette's text.
    const QModelIndex cell = r.form.DBGrid1->model()->index(0, 0);
    const QVariant fg = cell.data(Qt::ForegroundRole);
    const QPalette grid = r.form.DBGrid1->viewport()->palette();
    const QColor cellText = fg.canConvert<QColor>() ? fg.value<QColor>()
                                                    : grid.color(QPalette::Text);
    const double cellRatio = contrast(cellText.rgb(), grid.color(QPalette::Base).rgb());
    if (cellRatio < ratio)
        faint << QStringLiteral("list cells: %1 is %2 : 1").arg(cellText.name()).arg(cellRatio);
    return faint;
}

// A desktop palette of the dark kind (qt6ct's "darker" scheme).
QPalette darkPalette()
{
    QPalette dark(QColor(52, 52, 52)); // button
    dark.setColor(QPalette::Window, QColor(52, 52, 52));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(30, 60, 100));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    dark.setColor(QPalette::Link, QColor(40, 60, 160));
    return dark;
}

// WCAG AA: 4.5 : 1, or 3 : 1 for large text (18 pt, or 14 pt bold).
double requiredContrast(const QFont &font)
{
    const int px = QFontInfo(font).pixelSize();
    const bool large = px >= 24 || (font.bold() && px * 3 >= 56);
    return large ? 3.0 : 4.5;
}

} // namespace

class DesktopTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    // --- high-density screens: run at every scale

    void frames_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("list grid") << "grid";
        QTest::newRow("phrase box") << "edit";
        QTest::newRow("viewer text") << "memo";
    }

    void frames()
    {
        QFETCH(QString, which);
        Running r;
        QWidget *window = &r.form;
        QWidget *framed = nullptr;
        if (which == QLatin1String("grid")) {
            framed = r.form.DBGrid1;
        } else if (which == QLatin1String("edit")) {
            r.form.selectPage(1);
            framed = r.form.Edit1;
        } else {
            window = &r.viewer;
            framed = r.viewer.Memo1;
        }
        const qreal scale = window->devicePixelRatioF();
        const QImage image = picture(window);
        if (qEnvironmentVariableIsSet("DESKTOP_TEST_SHOTS"))
            image.save(qEnvironmentVariable("DESKTOP_TEST_SHOTS") + QLatin1Char('/') + which
                       + QString::number(scale) + QStringLiteral(".png"));
        static const char *const names[] = {"left", "top", "right", "bottom"};
        for (Side side : {Left, Top, Right, Bottom}) {
            QVERIFY2(sideShows(image, scale, window, framed, side),
                     qPrintable(QStringLiteral("the %1 line of the frame is missing at %2 %")
                                    .arg(QLatin1String(names[side]))
                                    .arg(scale * 100)));
        }
    }

    // The search page's two rules: a raised 1-px bevel, its light top line
    // (white on a face nearly as light) and its dark bottom line both in the
    // picture.
    void rules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper rule") << "Panel1";
        QTest::newRow("lower rule") << "Panel2";
    }

    void rules()
    {
        QFETCH(QString, name);
        Running r;
        r.form.selectPage(1);
        auto *rule = r.form.TabSheet2->findChild<QFrame *>(name);
        QVERIFY(rule);
        const qreal scale = r.form.devicePixelRatioF();
        const QImage image = picture(&r.form);
        const QRect device = deviceRect(&r.form, rule, scale);
        // The face two logical pixels above the rule.
        const int faceRow = device.top() - int(2 * scale);
        bool light = false, dark = false;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            int lighter = 0, darker = 0, along = 0;
            for (int x = device.left() + device.width() / 4;
                 x <= device.right() - device.width() / 4; ++x, ++along) {
                const QRgb face = image.pixel(x, faceRow);
                const QRgb here = image.pixel(x, y);
                if (qGray(here) > qGray(face))
                    ++lighter;
                if (qGray(here) < qGray(face) && contrast(here, face) >= 1.5)
                    ++darker;
            }
            light = light || lighter * 10 >= along * 9;
            dark = dark || darker * 10 >= along * 9;
        }
        QVERIFY2(light, qPrintable(QStringLiteral("no light line at %1 %").arg(scale * 100)));
        QVERIFY2(dark, qPrintable(QStringLiteral("no dark line at %1 %").arg(scale * 100)));
    }

    // The lines between the grid's rows: one per row, every one as thick as
    // the others, at any scale.
    void gridLines()
    {
        Running r;
        TDBGrid *grid = r.form.DBGrid1;
        const qreal scale = r.form.devicePixelRatioF();
        const QImage image = picture(&r.form);
        // Down the right end of the date column, where no text reaches.
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        const int x = int((grid->viewport()->mapTo(&r.form, QPoint(cell.right() - 4, 0)).x() + 0.5)
                          * scale);
        const int top = int(std::ceil(grid->viewport()->mapTo(&r.form, QPoint(0, 0)).y() * scale));
        const int rows = grid->visibleRowCount();
        // To the first device pixel of the row below the last whole one.
        const int bottom = qRound(
            grid->viewport()->mapTo(&r.form, QPoint(0, rows * grid->rowHeight(0))).y() * scale);
        const QRgb base = grid->viewport()->palette().color(QPalette::Base).rgb();
        QList<int> thickness;
        int run = 0;
        for (int y = top; y <= bottom; ++y) {
            if (image.pixel(x, y) != base) {
                ++run;
            } else if (run > 0) {
                thickness << run;
                run = 0;
            }
        }
        if (run > 0)
            thickness << run;
        QCOMPARE(thickness.size(), rows);
        for (int t : thickness)
            QVERIFY2(t == thickness.first(),
                     qPrintable(QStringLiteral("row lines of %1 and %2 device pixels at %3 %")
                                    .arg(thickness.first())
                                    .arg(t)
                                    .arg(scale * 100)));
    }

    void glyphs_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("search button") << "BitBtn1";
        QTest::newRow("reset button") << "BitBtn2";
        QTest::newRow("camera, disabled") << "viewer BitBtn1";
        QTest::newRow("speaker, disabled") << "viewer BitBtn2";
        QTest::newRow("navigator First, disabled") << "First";
        QTest::newRow("navigator Last") << "Last";
    }

    // Each source pixel a solid block: the glyph scaled by nearest neighbour
    // to its proportional size lies in the picture exactly, with no colour
    // of its own added.
    void glyphs()
    {
        QFETCH(QString, which);
        Running r;
        QWidget *window = &r.form;
        QWidget *button = nullptr;
        QImage source;
        if (which.startsWith(QLatin1String("BitBtn"))) {
            r.form.selectPage(1);
            TBitBtn *b = which == QLatin1String("BitBtn1") ? r.form.BitBtn1 : r.form.BitBtn2;
            const QString file = which == QLatin1String("BitBtn1")
                                     ? QStringLiteral(":/glyphs/hand-left.bmp")
                                     : QStringLiteral(":/glyphs/hand-up.bmp");
            button = b;
            source = Glyph::load(file)->enabledImage();
        } else if (which.startsWith(QLatin1String("viewer"))) {
            window = &r.viewer;
            const bool camera = which.endsWith(QLatin1String("1"));
            TBitBtn *b = camera ? r.viewer.BitBtn1 : r.viewer.BitBtn2;
            b->setEnabled(false);
            button = b;
            source = Glyph::load(camera ? QStringLiteral(":/glyphs/foto.bmp")
                                        : QStringLiteral(":/glyphs/felolvas.bmp"))
                         ->disabledImage();
        } else {
            window = &r.viewer;
            auto *b = r.viewer.DBNavigator1->findChild<QToolButton *>(which);
            QVERIFY(b);
            button = b;
            source = b->icon()
                         .pixmap(QSize(16, 16), 1.0,
                                 b->isEnabled() ? QIcon::Normal : QIcon::Disabled)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(b->isEnabled(), which == QLatin1String("Last")); // on the first row
        }
        QVERIFY(!source.isNull());
        const qreal scale = window->devicePixelRatioF();
        const int side = qRound(16 * scale);
        const QImage expected = source.scaled(side, side, Qt::IgnoreAspectRatio,
                                              Qt::FastTransformation);
        const QImage image = picture(window);
        QVERIFY2(
            contains(image, deviceRect(window, button, scale), expected),
            qPrintable(
                QStringLiteral("the glyph is not drawn pixel by pixel at %1 %").arg(scale * 100)));
    }

    // --- a dark desktop palette

    void darkPalette_data()
    {
        QTest::addColumn<bool>("atStart"); // dark before the windows exist, or turned dark later
        QTest::addColumn<bool>("beforeHiddenParts"); // before the pages behind the list are made
        QTest::newRow("dark from the start") << true << false;
        QTest::newRow("turned dark while running") << false << false;
        QTest::newRow("turned dark before the hidden pages are made") << false << true;
    }

    // Every text keeps its contrast to what lies under it.
    void darkPalette()
    {
        QFETCH(bool, atStart);
        QFETCH(bool, beforeHiddenParts);
#ifdef Q_OS_WIN
        QSKIP("on Windows a dark palette is the user's scheme and is kept (wine_high_contrast)");
#endif
        const QPalette before = QApplication::palette();
        if (atStart)
            QApplication::setPalette(::darkPalette());
        {
            bool madeBefore = false;
            auto turnDark = [&madeBefore](TForm1 &form) {
                madeBefore = form.Label13 || form.Edit1;
                QApplication::setPalette(::darkPalette());
            };
            Running r(beforeHiddenParts ? std::function<void(TForm1 &)>(turnDark) : nullptr);
            QVERIFY(!madeBefore);
            if (!atStart && !beforeHiddenParts)
                QApplication::setPalette(::darkPalette());
            QVERIFY(!ProgramPalette::isDark(QApplication::palette()));

            struct Text
            {
                QWidget *widget;
                QColor colour;
                QFont font;
                QWidget *page;
            };
            QList<Text> texts;
            auto add = [&](QWidget *w, QPalette::ColorRole role, QWidget *page = nullptr) {
                texts.append({w, w->palette().color(role), w->font(), page});
            };
            for (TLabel *l :
                 {r.form.Label1, r.form.Label2, r.form.Label3, r.form.Label4, r.form.Label5,
                  r.form.Label6, r.form.Label7, r.form.Label8, r.form.Label9, r.form.Label13})
                add(l, l->foregroundRole(), r.form.TabSheet3);
            for (QLabel *l : {r.form.Label10, r.form.Label11, r.form.Label12})
                add(l, l->foregroundRole(), r.form.TabSheet2);
            add(r.form.Edit1, QPalette::Text, r.form.TabSheet2);
            add(r.form.BitBtn1, QPalette::ButtonText, r.form.TabSheet2);
            add(r.form.DBGrid1->viewport(), QPalette::Text, r.form.TabSheet1);
            add(r.form.PageControl1->tabBar(), QPalette::WindowText);
            add(r.form.StatusPanel1, QPalette::ButtonText);
            add(r.viewer.Label1, QPalette::WindowText);
            add(r.viewer.Memo1->viewport(), QPalette::Text);
            add(r.viewer.BitBtn1, QPalette::ButtonText);
            r.form.Timer1Timer(); // the clock's text

            // The design's own teal was chosen for the classic Windows light
            // button face, on which it reaches 4.15 : 1; it keeps that, no less.
            const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
            const QRgb lightFace = fusion->standardPalette().color(QPalette::Button).rgb();
            const QColor teal(0, 128, 128);

            for (const Text &t : texts) {
                if (t.page)
                    r.form.PageControl1->setCurrentWidget(t.page);
                const QRgb under = dominant(
                    t.widget->grab().toImage().convertToFormat(QImage::Format_RGB32));
                const double ratio = contrast(t.colour.rgb(), under);
                const QString what = t.widget->objectName().isEmpty()
                                         ? QString::fromLatin1(t.widget->metaObject()->className())
                                         : t.widget->objectName();
                const double required = t.colour == teal
                                            ? qMin(requiredContrast(t.font),
                                                   contrast(teal.rgb(), lightFace) - 0.005)
                                            : requiredContrast(t.font);
                QVERIFY2(ratio >= required,
                         qPrintable(QStringLiteral("%1: %2 on %3 is %4 : 1")
                                        .arg(what, t.colour.name(), QColor(under).name())
                                        .arg(ratio, 0, 'f', 2)));
            }
        }
        QApplication::setPalette(before);
    }

    // The high-contrast colours of GNOME's two themes: every text role at
    // 7 : 1 on its ground, and the ground dark or light as the theme's.
    void highContrastPalettes_data()
    {
        QTest::addColumn<bool>("inverse");
        QTest::newRow("HighContrast") << false;
        QTest::newRow("HighContrastInverse") << true;
    }

    void highContrastPalettes()
    {
        QFETCH(bool, inverse);
        const QPalette high = ProgramPalette::highContrastPalette(inverse);
        QCOMPARE(ProgramPalette::isDark(high), inverse);
        const QList<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs{
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::Text, QPalette::Base},
            {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::ToolTipText, QPalette::ToolTipBase}};
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto &[text, ground] : pairs) {
                const double ratio = ProgramPalette::contrast(high.color(group, text),
                                                              high.color(group, ground));
                QVERIFY2(
                    ratio >= 7.0,
                    qPrintable(
                        QStringLiteral("role %1 on %2: %3 : 1").arg(text).arg(ground).arg(ratio)));
            }
        }
    }

    // What GNOME's settings mean: the theme names the variant, the switch
    // alone the light one.
    void highContrastScheme_data()
    {
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("scheme");
        QTest::newRow("Adwaita") << false << "Adwaita" << int(DesktopContrast::None);
        QTest::newRow("Adwaita-dark") << false << "Adwaita-dark" << int(DesktopContrast::None);
        QTest::newRow("switch on") << true << "Adwaita" << int(DesktopContrast::Light);
        QTest::newRow("HighContrast") << false << "HighContrast" << int(DesktopContrast::Light);
        QTest::newRow("HighContrastInverse")
            << false << "HighContrastInverse" << int(DesktopContrast::Inverse);
        QTest::newRow("switch and inverse")
            << true << "HighContrastInverse" << int(DesktopContrast::Inverse);
        QTest::newRow("no theme") << false << "" << int(DesktopContrast::None);
    }

    void highContrastScheme()
    {
        QFETCH(bool, highContrast);
        QFETCH(QString, theme);
        QFETCH(int, scheme);
        QCOMPARE(int(DesktopContrast::schemeOf(highContrast, theme)), scheme);
    }

    // GNOME's settings read through GIO (its keyfile backend here, which
    // tells of a change as dconf does): the scheme at start, and a change of
    // it while the program runs, there and back. Run by tst_desktop_gnome.
    void gnomeHighContrast_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("dark");
        QTest::newRow("HighContrastInverse theme")
            << "[org/gnome/desktop/interface]\ngtk-theme='HighContrastInverse'\n"
            << true;
        QTest::newRow("HighContrast theme")
            << "[org/gnome/desktop/interface]\ngtk-theme='HighContrast'\n"
            << false;
        QTest::newRow("high-contrast switch")
            << "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n"
            << false;
    }

    void gnomeHighContrast()
    {
        QFETCH(QString, settings);
        QFETCH(bool, dark);
        if (qgetenv("GSETTINGS_BACKEND") != "keyfile")
            QSKIP("needs GNOME's settings in a keyfile (run as tst_desktop_gnome)");
        const QString file = qEnvironmentVariable("XDG_CONFIG_HOME")
                             + QStringLiteral("/glib-2.0/settings/keyfile");
        auto write = [&file](const QString &text) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toUtf8());
        };
        const QColor teal(0, 128, 128);
        Running r;
        QVERIFY(!ProgramPalette::highContrast());
        QCOMPARE(r.form.Label3->palette().color(QPalette::WindowText), teal);

        write(settings);
        QTRY_VERIFY_WITH_TIMEOUT(r.form.Label3->palette().color(QPalette::WindowText) != teal,
                                 10000);
        QVERIFY(ProgramPalette::highContrast());
        QCOMPARE(ProgramPalette::isDark(QApplication::palette()), dark);
        QCOMPARE(ProgramPalette::isDark(r.form.palette()), dark);
        const QStringList faint = fainterThan(r, 7.0);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1String("; "))));

        write(QStringLiteral("[org/gnome/desktop/interface]\ngtk-theme='Adwaita'\n"));
        QTRY_COMPARE_WITH_TIMEOUT(r.form.Label3->palette().color(QPalette::WindowText), teal,
                                  10000);
        QVERIFY(!ProgramPalette::highContrast());
        QVERIFY(!ProgramPalette::isDark(QApplication::palette()));
        QCOMPARE(r.form.palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
    }

    // In the default look a selected cell's text reads at 4.5 : 1 on its
    // highlight, as drawn.
    void selectionReadable()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows the selection is the system's, as the user's scheme has it");
#endif
        const QPalette palette = QApplication::palette();
        QVERIFY(ProgramPalette::contrast(palette.color(QPalette::HighlightedText),
                                         palette.color(QPalette::Highlight))
                >= 4.5);
        Running r;
        r.form.DBGrid1->setFocus();
        QTRY_VERIFY(r.form.DBGrid1->hasFocus());
        const QRect cell = r.form.DBGrid1->visualRect(r.form.DBGrid1->currentIndex());
        QVERIFY(!cell.isEmpty());
        const qreal scale = r.form.DBGrid1->devicePixelRatioF();
        const QImage shot = r.form.DBGrid1->viewport()->grab(cell).toImage().convertToFormat(
            QImage::Format_RGB32);
        const QRgb ground = dominant(shot);
        QVERIFY(QColor(ground) != r.form.DBGrid1->viewport()->palette().color(QPalette::Base));
        // The text: the colour farthest from the ground in a few pixels.
        QHash<QRgb, int> counts;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ++counts[shot.pixel(x, y)];
        double best = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() >= 4 * scale * scale)
                best = qMax(best, contrast(it.key(), ground));
        QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    }

    // A focus mark stands out at 3 : 1 from what it surrounds: drawn as the
    // pixels that change when the focus comes, against what they were.
    void focusMarks_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("page tabs") << "tabs";
        QTest::newRow("start button") << "button";
        QTest::newRow("first link") << "intro";
    }

    void focusMarks()
    {
        QFETCH(QString, which);
        Running r;
        QWidget *marked = r.form.PageControl1->tabBar();
        QWidget *elsewhere = r.form.DBGrid1;
        if (which == QLatin1String("button")) {
            r.form.selectPage(TForm1::SearchPage);
            marked = r.form.BitBtn1;
            elsewhere = r.form.Edit1;
        } else if (which == QLatin1String("intro")) {
            // Chosen in the menu from the list, the page's first link takes
            // the focus.
            r.form.DBGrid1->setFocus();
            r.form.Bemutatkozs1Click();
            QTRY_COMPARE(QApplication::focusWidget(), r.form.Label5);
            marked = r.form.Label5;
            elsewhere = r.form.PageControl1->tabBar();
        }
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        const QImage without = marked->grab().toImage().convertToFormat(QImage::Format_RGB32);
        marked->setFocus();
        QTRY_VERIFY(marked->hasFocus());
        const QImage with = marked->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(with.size(), without.size());
        // Each changed pixel's new colour against its old one; the mark is
        // the strongest of them that covers a line's worth of pixels.
        QHash<QRgb, QList<double>> changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed[with.pixel(x, y)].append(
                        contrast(with.pixel(x, y), without.pixel(x, y)));
        double mark = 1;
        const int line = 10 * qCeil(marked->devicePixelRatioF());
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (it.value().size() < line)
                continue;
            QList<double> ratios = it.value();
            std::sort(ratios.begin(), ratios.end());
            mark = qMax(mark, ratios.at(ratios.size() / 2)); // the median pixel's
        }
        QVERIFY2(mark >= 3.0, qPrintable(QStringLiteral("%1 : 1").arg(mark)));
    }

    // The mark's colour on whatever it surrounds: the face, a selected
    // cell's highlight, a high-contrast scheme's grounds.
    void focusMarkColour_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("ground");
        const QPalette light = ProgramPalette::lightPalette();
        const QPalette inverse = ProgramPalette::highContrastPalette(true);
        QTest::newRow("light face") << light << QColor();
        QTest::newRow("light selected cell") << light << light.color(QPalette::Highlight);
        QTest::newRow("inverse face") << inverse << QColor();
        QTest::newRow("inverse selected cell") << inverse << inverse.color(QPalette::Highlight);
        QTest::newRow("mid grey, no text of the palette there")
            << light << QColor(0x80, 0x80, 0x80);
    }

    void focusMarkColour()
    {
        QFETCH(QPalette, palette);
        QFETCH(QColor, ground);
        const QColor under = ground.isValid() ? ground : palette.color(QPalette::Window);
        const QColor mark = ProgramStyle::focusMarkColour(palette, ground);
        QVERIFY2(ProgramPalette::contrast(mark, under) >= 3.0,
                 qPrintable(mark.name() + QStringLiteral(" on ") + under.name()));
    }

    // A light desktop theme with a link colour of its own (qt6ct's
    // #0986d3): the introduction's title keeps the design's colour.
    void themeLinkColourNotTaken()
    {
        const QPalette before = QApplication::palette();
        QPalette themed = before;
        const QColor themeLink(0x09, 0x86, 0xd3);
        themed.setColor(QPalette::Link, themeLink);
        QApplication::setPalette(themed);
        {
            Running r;
            const QColor title = r.form.Label1->palette().color(r.form.Label1->foregroundRole());
            QVERIFY(title != themeLink);
#ifndef Q_OS_WIN
            QCOMPARE(title, QColor(0, 0, 255));
#endif
        }
        QApplication::setPalette(before);
    }

    // --- where Tahoma comes from

    // On Linux the program brings Debian's Wine Tahoma as its first
    // application font (when the package is installed); on Windows it brings
    // none, and the system's own Tahoma serves. There the Linux path is a
    // folder at the root of the current drive, which any user may make;
    // under Wine it leads to the real file through drive Z:, so a program
    // that looked for it would be caught here.
    void tahomaSource()
    {
        const QStringList families = QFontDatabase::applicationFontFamilies(0);
#ifdef Q_OS_LINUX
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("fonts-wine is not installed");
        QCOMPARE(families, QStringList{QStringLiteral("Tahoma")});
#else
        QVERIFY2(families.isEmpty(), qPrintable(families.join(u',')));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
#endif
    }

    // --- a machine without Tahoma

    void withoutTahoma()
    {
        const QString previous = setPreferredFamily(QStringLiteral("Zelmor Test No Such Face"));
        {
            Running r;
            // The stand-in is the condensed face or, without it, the face the
            // system gives for a sans-serif request; never its serif face.
            const QFontInfo used(r.form.Label13->font());
            QFont sans(QStringLiteral("Zelmor Test No Such Face"));
            sans.setStyleHint(QFont::SansSerif);
            QVERIFY2(used.family() == QStringLiteral("DejaVu Sans Condensed")
                         || used.family() == QFontInfo(sans).family(),
                     qPrintable(QStringLiteral("not a sans-serif stand-in: ") + used.family()));

            // Every fixed one-line text of both windows fits its box, each
            // page sized as it is when first shown. (The viewer's title and
            // date note are the poem's, of any length.)
            for (int page = 0; page < 3; ++page) {
                r.form.selectPage(page);
                QApplication::processEvents();
            }
            QList<QWidget *> windows{&r.form, &r.viewer};
            for (QWidget *window : windows) {
                for (QLabel *label : window->findChildren<QLabel *>()) {
                    if (label->text().isEmpty() || label->wordWrap()
                        || label->parentWidget() == r.form.StatusBar1 || label == r.viewer.Label1
                        || label == r.viewer.Label2)
                        continue;
                    const int width = label->fontMetrics().horizontalAdvance(label->text());
                    QVERIFY2(
                        width <= label->contentsRect().width(),
                        qPrintable(QStringLiteral("%1 \"%2\" is %3 px wide in %4, its box %5 px")
                                       .arg(label->objectName(), label->text())
                                       .arg(width)
                                       .arg(QFontInfo(label->font()).family())
                                       .arg(label->contentsRect().width())));
                }
                for (TBitBtn *b : window->findChildren<TBitBtn *>())
                    QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->objectName()));
            }
        }
        setPreferredFamily(previous);
    }

    // --- screen readers

    void navigatorNames()
    {
        Running r;
        const QStringList names{QStringLiteral("Első rekord"), QStringLiteral("Előző rekord"),
                                QStringLiteral("Következő rekord"),
                                QStringLiteral("Utolsó rekord")};
        const QStringList buttons{QStringLiteral("First"), QStringLiteral("Prior"),
                                  QStringLiteral("Next"), QStringLiteral("Last")};
        for (int i = 0; i < 4; ++i) {
            auto *b = r.viewer.DBNavigator1->findChild<QToolButton *>(buttons[i]);
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), names[i]);
            QCOMPARE(a->role(), QAccessible::Button);
        }
    }

    void links_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::newRow("Label5") << "Label5"
                                << QStringLiteral("mailto:")
                                       + QString::fromUtf8(ZELMOR_CONTACT_EMAIL);
        QTest::newRow("Label6") << "Label6" << QString::fromUtf8(ZELMOR_CONTACT_HOME);
        QTest::newRow("Label7") << "Label7" << QString::fromUtf8(ZELMOR_CONTACT_SITE2);
        QTest::newRow("Label8") << "Label8" << QString::fromUtf8(ZELMOR_CONTACT_SITE3);
        QTest::newRow("Label9") << "Label9" << QString::fromUtf8(ZELMOR_CONTACT_STORE);
    }

    // A link says it is one and can be activated; as a control it stays a
    // label that takes no focus.
    void links()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        Running r;
        r.form.selectPage(2);
        auto *label = r.form.TabSheet3->findChild<TLabel *>(name);
        QVERIFY(label);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Link);
        QCOMPARE(a->text(QAccessible::Name), label->text());
        QAccessibleActionInterface *actions = a->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(r.boxes.opened, QStringList{target});
        QCOMPARE(label->focusPolicy(), Qt::TabFocus);
    }

    void namesAndRoles()
    {
        Running r;
        auto of = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w); };
        QVERIFY(!of(r.form.DBGrid1)->text(QAccessible::Name).isEmpty());
        QVERIFY(!of(r.viewer.Memo1)->text(QAccessible::Name).isEmpty());
        QCOMPARE(of(r.form.Panel1)->role(), QAccessible::Separator);
        QCOMPARE(of(r.form.Panel2)->role(), QAccessible::Separator);
        QCOMPARE(of(r.viewer.Panel1)->role(), QAccessible::Pane);
        QCOMPARE(of(r.viewer.Panel2)->role(), QAccessible::Pane);
        // Nothing inside the windows calls itself a frame (a window, to AT-SPI).
        for (QWidget *window :
             {static_cast<QWidget *>(&r.form), static_cast<QWidget *>(&r.viewer)}) {
            for (QWidget *w : window->findChildren<QWidget *>()) {
                QAccessibleInterface *a = of(w);
                if (a && !w->isWindow())
                    QVERIFY2(a->role() != QAccessible::Border,
                             qPrintable(QStringLiteral("%1 (%2) is announced as a frame")
                                            .arg(w->objectName(), w->metaObject()->className())));
            }
        }
    }

    // --- input

    // Only a click, the arrows on the focused tabs and Ctrl+Tab change pages.
    void wheelOverTabs()
    {
        Running r;
        QTabBar *tabs = r.form.PageControl1->tabBar();
        tabs->setFocus();
        const QPoint at = tabs->tabRect(0).center();
        for (int delta : {-120, 120, -120}) {
            QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(tabs, &wheel);
            QCOMPARE(r.form.PageControl1->currentIndex(), 0);
        }
    }

    // The menu bar's overflow arrow, read when first drawn, is the arrow the
    // desktop's style draws, in every mode.
    void menuBarOverflowArrow()
    {
        auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(proxy);
        QMenuBar bar;
        const auto *button = bar.findChild<QToolButton *>();
        QVERIFY(button);
        const QIcon shown = button->icon();
        const QIcon direct = proxy->baseStyle()->standardIcon(
            QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
        QVERIFY(!direct.isNull());
        QVERIFY(!shown.isNull());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            QCOMPARE(shown.pixmap(16, mode).toImage(), direct.pixmap(16, mode).toImage());
            QCOMPARE(shown.actualSize(QSize(32, 32), mode), direct.actualSize(QSize(32, 32), mode));
        }
    }

    // The tabs holding the focus look different from the tabs without it.
    void focusOnTabs()
    {
        Running r;
        QTabBar *tabs = r.form.PageControl1->tabBar();
        r.form.DBGrid1->setFocus();
        QTRY_VERIFY(r.form.DBGrid1->hasFocus());
        const QImage without = tabs->grab().toImage();
        tabs->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(tabs->hasFocus());
        const QImage with = tabs->grab().toImage();
        QVERIFY2(with != without, "no focus mark on the tabs");
    }

    // Alt pressed and released alone highlights the menu's title, and the
    // hint line shows its hint; Escape leaves that mode, and the keys typed
    // after it reach the control that had the focus.
    void altAlone()
    {
        Running r;
        QMenuBar *bar = r.form.menuBar();
        r.form.selectPage(1);
        r.form.Edit1->setFocus();
        QTRY_VERIFY(r.form.Edit1->hasFocus());
        QCursor::setPos(r.form.StatusBar1->mapToGlobal(QPoint(2, 2)));
        runLoop(20);
        const QImage plain = bar->grab().toImage();

        QTest::keyPress(r.form.Edit1, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(r.form.Edit1, Qt::Key_Alt, Qt::NoModifier);
        runLoop(20);
        QCOMPARE(bar->activeAction(), r.form.Lehetsgek1->menuAction());
        QVERIFY2(bar->grab().toImage() != plain, "the menu's title is not highlighted");
        QTRY_COMPARE(r.form.StatusPanel0->text(), QStringLiteral("Kérem válasszon !"));

        QTest::keyClick(bar, Qt::Key_Escape);
        runLoop(20);
        QTRY_VERIFY(r.form.Edit1->hasFocus());
        QTest::keyClicks(r.form.Edit1, QStringLiteral("mag"));
        QCOMPARE(r.form.Edit1->text(), QStringLiteral("mag"));
        QCOMPARE(r.form.StatusPanel0->text(), QString());
    }

    // Qt's own command-line options do not reach the program.
    void qtOptionsIgnored()
    {
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(QApplication::arguments().size(), 1);
    }
};

// Started with Qt's own options after the program's name, as a user might:
// the application object must not take them.
int main(int argc, char **argv)
{
    QByteArray sheet = "QWidget { background: red; }";
    std::vector<char *> args{argv[0], const_cast<char *>("-reverse"),
                             const_cast<char *>("-stylesheet"), sheet.data()};
    int qtArgc = int(args.size());
    RecordedEffects escaped;
    TApplication app(qtArgc, args.data(), escaped);
    DesktopTest test(escaped);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
