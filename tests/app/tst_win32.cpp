// The windows as Windows itself sees them, on Qt's own Windows platform
// rather than the offscreen one of the other tests: the frames of the main
// window, the viewer, the failure box and the exit question, and the exit
// question's owner. Under Wine this needs a display.

#include "ShellTestSupport.h"
#include "SystemEffects.h"
#include "SystemQuestionBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <functional>

#include <windows.h>

namespace {

HWND nativeOf(QWidget *widget)
{
    return reinterpret_cast<HWND>(widget->winId());
}

struct Frame
{
    LONG style = 0;
    QSize client;
};

Frame frameOf(HWND window)
{
    Frame frame;
    frame.style = GetWindowLongW(window, GWL_STYLE);
    RECT client{};
    GetClientRect(window, &client);
    frame.client = QSize(client.right - client.left, client.bottom - client.top);
    return frame;
}

// Runs `open` and, inside the modal loop it starts, reads the frame of the
// box it shows and closes it with `close`.
template <typename Find>
Frame frameOfModal(const std::function<void()> &open, Find find,
                   const std::function<void(HWND)> &close)
{
    Frame frame;
    QTimer::singleShot(200, [&] {
        if (const HWND box = find()) {
            frame = frameOf(box);
            close(box);
        }
    });
    open();
    return frame;
}

} // namespace

class Win32Test : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void initTestCase();
    void singleFixedFrame_data();
    void singleFixedFrame();
    void exitQuestionIsOwnedByTheMainWindow();
};

void Win32Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
}

void Win32Test::singleFixedFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("minimiseButton");
    QTest::addColumn<QSize>("client"); // at 96 dpi; empty: not fixed here
    // The main window's menu bar lies inside its client area.
    QTest::newRow("main window") << QStringLiteral("main") << true << QSize();
    QTest::newRow("viewer") << QStringLiteral("viewer") << false << QSize(410, 512);
    QTest::newRow("failure box") << QStringLiteral("failure") << false << QSize();
    QTest::newRow("exit question") << QStringLiteral("exit") << false << QSize();
}

// A single border that does not size: no sizing frame (which a window
// manager also offers for dragging), no maximise button.
void Win32Test::singleFixedFrame()
{
    QFETCH(QString, window);
    QFETCH(bool, minimiseButton);
    QFETCH(QSize, client);

    WorkFolder dir;
    SystemEffects real;
    TForm1 form1{real};
    form1.show();
    QVERIFY(form1.startedUp());

    Frame frame;
    if (window == QLatin1String("main")) {
        frame = frameOf(nativeOf(&form1));
    } else if (window == QLatin1String("viewer")) {
        form1.viewer();
        form1.Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(form1.Form2));
        frame = frameOf(nativeOf(form1.Form2));
        form1.Form2->hide();
    } else if (window == QLatin1String("failure")) {
        frame = frameOfModal(
            [&real] { real.showStartupFailure(QStringLiteral("Hiba történt - 2 !")); },
            [] {
                QWidget *box = QApplication::activeModalWidget();
                return box ? nativeOf(box) : HWND(nullptr);
            },
            [](HWND) {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->accept();
            });
    } else {
        frame = frameOfModal([&form1, &real] { real.confirmExit(&form1); },
                             [] { return systembox::find(); },
                             [](HWND box) { systembox::click(box, IDNO); });
    }

    QVERIFY2(frame.style != 0, "the window was not found");
    QVERIFY2(!(frame.style & WS_THICKFRAME), qPrintable(QString::number(frame.style, 16)));
    QVERIFY(frame.style & WS_CAPTION);
    QVERIFY(frame.style & WS_SYSMENU);
    QVERIFY(!(frame.style & WS_MAXIMIZEBOX));
    QCOMPARE(bool(frame.style & WS_MINIMIZEBOX), minimiseButton);
    if (!client.isEmpty())
        QCOMPARE(frame.client, client * form1.devicePixelRatio());
}

// The system's box belongs to the main window, which takes no input while
// it is open and gets it back after the answer.
void Win32Test::exitQuestionIsOwnedByTheMainWindow()
{
    WorkFolder dir;
    SystemEffects real;
    TForm1 form1{real};
    form1.show();
    QVERIFY(form1.startedUp());
    const HWND main = nativeOf(&form1);

    HWND owner = nullptr;
    bool mainEnabled = true;
    QTimer::singleShot(200, [&] {
        if (const HWND box = systembox::find()) {
            owner = GetWindow(box, GW_OWNER);
            mainEnabled = IsWindowEnabled(main);
            systembox::click(box, IDNO);
        }
    });
    QVERIFY(!form1.close()); // No: the window stays
    QCOMPARE(owner, main);
    QVERIFY(!mainEnabled);
    QVERIFY(IsWindowEnabled(main));
}

// Qt's own Windows platform, whatever the suite's default.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "windows");
    RecordedEffects escaped;
    TApplication app(argc, argv, escaped);
    Win32Test test(escaped);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_win32.moc"
