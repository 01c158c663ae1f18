// Work left for after a window's first picture: it waits for the picture,
// runs once however often the window paints again, and never runs for a
// window that goes first.
#include "FirstPicture.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

class CountedWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestFirstPicture : public QObject
{
    Q_OBJECT

private slots:
    void runsOnceAfterThePicture();
    void windowGoneFirst_data();
    void windowGoneFirst();
};

void TestFirstPicture::runsOnceAfterThePicture()
{
    CountedWindow window;
    window.resize(120, 80);
    int runs = 0;
    int paintsAtRun = -1;
    afterFirstPicture(&window, [&] {
        ++runs;
        paintsAtRun = window.paints;
    });
    QTest::qWait(50);
    QCOMPARE(runs, 0); // nothing before the window is shown

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    QCOMPARE(paintsAtRun, 1); // after the picture was painted, not inside it

    window.repaint();
    window.update();
    QTest::qWait(50);
    QVERIFY(window.paints > 1);
    QCOMPARE(runs, 1);
}

void TestFirstPicture::windowGoneFirst_data()
{
    QTest::addColumn<bool>("painted");
    QTest::newRow("before its first paint") << false;
    QTest::newRow("painted, before the loop handed the picture on") << true;
}

void TestFirstPicture::windowGoneFirst()
{
    QFETCH(bool, painted);
    int runs = 0;
    auto window = std::make_unique<CountedWindow>();
    window->resize(120, 80);
    if (painted) {
        // On screen already, so that a repaint paints at once; the watch
        // begins with the picture after it.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(20);
        const int before = window->paints;
        afterFirstPicture(window.get(), [&runs] { ++runs; });
        window->repaint();
        QCOMPARE(window->paints, before + 1);
    } else {
        afterFirstPicture(window.get(), [&runs] { ++runs; });
        window->show();
    }
    window.reset();
    QTest::qWait(50);
    QCOMPARE(runs, 0);
}

QTEST_MAIN(TestFirstPicture)
#include "tst_firstpicture.moc"
