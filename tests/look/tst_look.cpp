#include "AccentHeight.h"
#include "DevicePixels.h"
#include "TahomaFont.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// The scales of the rows: the two whole ones and the two a desktop offers
// between them.
void addScales()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("line");  // a 1-px line, in device pixels
    QTest::addColumn<int>("glyph"); // a 16-px glyph, in device pixels
    QTest::newRow("100 %") << 1.0 << 1 << 16;
    QTest::newRow("125 %") << 1.25 << 1 << 20;
    QTest::newRow("150 %") << 1.5 << 1 << 24;
    QTest::newRow("200 %") << 2.0 << 2 << 32;
}

// A white device at `scale`; the tests paint on it from a fractional
// device offset, as a widget can lie in its window.
QImage deviceAt(qreal scale)
{
    QImage device(120, 60, QImage::Format_RGB32);
    device.fill(Qt::white);
    device.setDevicePixelRatio(scale);
    return device;
}

// How many runs of one colour the pixels from `from` on in steps of `step`
// make, `count` of them.
int runs(const QImage &image, QPoint from, QPoint step, int count)
{
    int found = 0;
    QRgb last = 0;
    for (int i = 0; i < count; ++i, from += step) {
        const QRgb colour = image.pixel(from);
        if (i == 0 || colour != last)
            ++found;
        last = colour;
    }
    return found;
}

} // namespace

class LookTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerTahoma(); // the program's face where it is installed
    }

    void cellsOnDevicePixels_data() { addScales(); }
    void cellsOnDevicePixels()
    {
        // A row of cells as the grid lays them out: each covers the device
        // pixels nearest its edges, the next starts where it ends (no gap,
        // no overlap), and back in logical coordinates it lies on them.
        QFETCH(qreal, scale);
        QFETCH(int, line);
        QImage device = deviceAt(scale);
        QPainter p(&device);
        p.translate(0.3, 0.3);
        QCOMPARE(devicepixels::scale(&p), scale);
        QCOMPARE(devicepixels::whole(scale), scale == std::floor(scale));
        QCOMPARE(devicepixels::lineWidth(scale), qreal(line));
        int end = 0;
        for (int x = 0; x < 70; x += 7) {
            const QRectF logical(x, 2, 7, 5);
            const QRectF exact = p.deviceTransform().mapRect(logical);
            const QRect cell = devicepixels::covered(&p, logical);
            const QString where = QStringLiteral("cell at %1").arg(x);
            QVERIFY2(std::abs(cell.left() - exact.left()) <= 0.5, qPrintable(where));
            QVERIFY2(std::abs(cell.top() - exact.top()) <= 0.5, qPrintable(where));
            QVERIFY2(std::abs(cell.left() + cell.width() - exact.right()) <= 0.5,
                     qPrintable(where));
            QVERIFY2(std::abs(cell.top() + cell.height() - exact.bottom()) <= 0.5,
                     qPrintable(where));
            if (x > 0)
                QCOMPARE(cell.left(), end);
            end = cell.left() + cell.width();
            QCOMPARE(p.deviceTransform().mapRect(devicepixels::toLogical(&p, cell)), QRectF(cell));
        }
    }

    void glyphInBlocks_data() { addScales(); }
    void glyphInBlocks()
    {
        // A glyph of 1-px squares drawn at a fractional place: it lands on
        // the device pixel nearest that place, at its proportional size,
        // every square kept as a solid block of one or two pixels, no colour
        // but its own, nothing drawn beside it.
        QFETCH(qreal, scale);
        QFETCH(int, glyph);
        const QRgb red = qRgb(0xff, 0, 0), black = qRgb(0, 0, 0), white = qRgb(0xff, 0xff, 0xff);
        QImage checks(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                checks.setPixel(x, y, (x + y) % 2 ? black : red);
        QImage device = deviceAt(scale);
        QRect drawn;
        {
            QPainter p(&device);
            p.translate(0.3, 0.3);
            const QPointF at(3, 3);
            const QPointF exact = p.deviceTransform().map(at);
            drawn = QRect(devicepixels::nearest(&p, at), devicepixels::size(checks.size(), scale));
            QVERIFY(std::abs(drawn.left() - exact.x()) <= 0.5);
            QVERIFY(std::abs(drawn.top() - exact.y()) <= 0.5);
            devicepixels::drawBlocks(&p, checks, drawn);
        }
        QCOMPARE(drawn.size(), QSize(glyph, glyph));
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                const QRgb colour = device.pixel(x, y);
                const bool inside = drawn.contains(x, y);
                QVERIFY2(
                    inside ? colour == red || colour == black : colour == white,
                    qPrintable(
                        QStringLiteral("%1 at %2, %3").arg(QColor(colour).name()).arg(x).arg(y)));
            }
        }
        for (int i = 0; i < glyph; ++i) {
            QCOMPARE(runs(device, drawn.topLeft() + QPoint(0, i), QPoint(1, 0), glyph), 16);
            QCOMPARE(runs(device, drawn.topLeft() + QPoint(i, 0), QPoint(0, 1), glyph), 16);
        }
    }

    void accentHeightReachesTheInk_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("grid cell") << tahoma(11);
        QTest::newRow("viewer title") << tahoma(16, true);
        QTest::newRow("viewer date") << tahoma(15, true, true);
    }
    void accentHeightReachesTheInk()
    {
        // The accents reach higher than the capitals without them, and the
        // measure is where their ink ends, within the pixel that
        // antialiasing may add.
        QFETCH(QFont, font);
        const QFontMetrics metrics(font);
        const int height = accentHeight(metrics);
        QVERIFY2(height > -metrics.tightBoundingRect(QStringLiteral("EAOU")).top(),
                 qPrintable(QString::number(height)));

        const int baseline = 3 * metrics.height();
        QImage ink(4 * metrics.horizontalAdvance(QStringLiteral("ÉÁŐŰ")), 4 * metrics.height(),
                   QImage::Format_RGB32);
        ink.fill(Qt::white);
        {
            QPainter p(&ink);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPoint(metrics.height(), baseline), QStringLiteral("ÉÁŐŰ"));
        }
        auto blank = [&ink](int y) {
            for (int x = 0; x < ink.width(); ++x) {
                if (ink.pixel(x, y) != qRgb(0xff, 0xff, 0xff))
                    return false;
            }
            return true;
        };
        int top = 0;
        while (top < baseline && blank(top))
            ++top;
        QVERIFY2(std::abs(baseline - top - height) <= 1,
                 qPrintable(QStringLiteral("ink %1 px above the baseline, measured %2")
                                .arg(baseline - top)
                                .arg(height)));
    }
};

QTEST_MAIN(LookTest)
#include "tst_look.moc"
