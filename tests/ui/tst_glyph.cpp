// The two-image glyph format and the bitmap button that draws it.
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

#include "Glyph.h"
#include "TBitBtn.h"

namespace {

// A resource that cannot be opened gives an empty array, so it fails the 374-byte size checks and
// not this call.
QByteArray resourceBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Patches four bytes in place, low byte first. Nothing checks bounds, so at + 4 must stay within
// b; data() detaches b, which leaves an array it was copied from unchanged.
void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

} // namespace

// The bundled foto.bmp serves as the valid sample and as raw material: tests copy its bytes, patch
// header fields or pixels and pass them to Glyph::fromBmp, while Glyph::load and TBitBtn get
// paths.
class TestGlyph : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

private slots:
    // With a fresh directory current, bad.bmp can be written by its bare name and no-such.bmp is
    // sure to be absent.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir->path()));
    }

    void cleanup()
    {
        // Leave the directory before reset() deletes it, because Windows does not remove a
        // process's current directory.
        QDir::setCurrent(QDir::tempPath());
        dir.reset();
    }

    void bundledGlyphsLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("foto") << ":/glyphs/foto.bmp";
        QTest::newRow("felolvas") << ":/glyphs/felolvas.bmp";
        QTest::newRow("hand-left") << ":/glyphs/hand-left.bmp";
        QTest::newRow("hand-up") << ":/glyphs/hand-up.bmp";
    }

    void bundledGlyphsLoad()
    {
        QFETCH(QString, path);
        // 374 is 14 + 40 bytes of headers, 16 palette entries of 4 bytes, and 32 x 16 pixels at
        // half a byte each: 54 + 64 + 256.
        QCOMPARE(resourceBytes(path).size(), 374);
        QString error;
        const auto glyph = Glyph::load(path, &error);
        QVERIFY2(glyph, qPrintable(error));
        QCOMPARE(glyph->transparentColor(), qRgb(128, 128, 0));
        const QImage &on = glyph->enabledImage();
        const QImage &off = glyph->disabledImage();
        QCOMPARE(on.size(), QSize(16, 16));
        QCOMPARE(off.size(), QSize(16, 16));
        QCOMPARE(qAlpha(on.pixel(0, 15)), 0);
        QVERIFY(on != off);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                opaque += qAlpha(on.pixel(x, y)) == 255;
                // No olive survives as a colour: it is the transparent one.
                QVERIFY(qAlpha(on.pixel(x, y)) == 0 || on.pixel(x, y) != qRgb(128, 128, 0));
            }
        // A glyph decoded as wholly transparent would pass every check in the loop, so some opaque
        // pixels are required.
        QVERIFY(opaque > 20);
    }

    void pixelsLandWhereTheFileSaysBothOrders()
    {
        // A hand-made glyph: palette 0 black, 3 olive, 9 red; all olive but a
        // red pixel at the enabled image's top left and a black one at the
        // disabled image's bottom right.
        QByteArray b = resourceBytes(":/glyphs/foto.bmp");
        QCOMPARE(b.size(), 374);
        const int pixels = 118;
        for (int i = 0; i < 256; ++i)
            b[pixels + i] = char(0x33);
        // Two pixels share a byte, the left one in the high half, and a stored row takes 16 bytes.
        // setIndex(0, 15, 9) turns byte 118 + 240 = 358 from 0x33 into 0x93; setIndex(31, 0, 0)
        // turns byte 118 + 15 = 133 into 0x30.
        auto setIndex = [&](int x, int storedRow, int index) {
            char &byte = b[pixels + storedRow * 16 + x / 2];
            byte = char(x % 2 == 0 ? (byte & 0x0f) | index << 4 : (byte & 0xf0) | index);
        };
        setIndex(0, 15, 9); // bottom-up: stored last row is the top row
        setIndex(31, 0, 0);
        auto glyph = Glyph::fromBmp(b);
        QVERIFY(glyph);
        QCOMPARE(glyph->enabledImage().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(glyph->disabledImage().pixel(15, 15), qRgb(0, 0, 0));
        QCOMPARE(qAlpha(glyph->enabledImage().pixel(1, 0)), 0);

        // The same bytes read top-down: the red pixel is now the bottom-left
        // one, so red is the transparent colour and olive is drawn.
        put32(b, 22, quint32(-16));
        // The negative height at offset 22 means rows are stored top-down. Stored row 15 is now
        // the bottom row and row 0 the top one, which moves the black pixel to the disabled
        // image's top right.
        glyph = Glyph::fromBmp(b);
        QVERIFY(glyph);
        QCOMPARE(glyph->transparentColor(), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(glyph->enabledImage().pixel(0, 15)), 0);
        QCOMPARE(glyph->enabledImage().pixel(1, 15), qRgb(128, 128, 0));
        QCOMPARE(glyph->disabledImage().pixel(15, 0), qRgb(0, 0, 0));
    }

    // Each row spoils one property of the valid file and leaves the rest intact, so a refusal can
    // be put down to that property alone.
    void malformedGlyphsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = resourceBytes(":/glyphs/foto.bmp");
        auto with32 = [&](int at, quint32 v) {
            QByteArray b = good;
            put32(b, at, v);
            return b;
        };
        auto with16 = [&](int at, quint16 v) {
            QByteArray b = good;
            put16(b, at, v);
            return b;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(373);
        QTest::newRow("header only") << good.left(54);
        QTest::newRow("one byte more") << good + QByteArray(1, '\0');
        QByteArray magic = good;
        magic[0] = 'P';
        QTest::newRow("not BM") << magic;
        QTest::newRow("file size field") << with32(2, 375);
        QTest::newRow("pixel offset") << with32(10, 54);
        // Adding the 256 pixel bytes to this offset in 32 bits wraps to 0, so an end-of-data check
        // done that way would let it through.
        QTest::newRow("pixel offset past end") << with32(10, 0xffffff00);
        QTest::newRow("core header") << with32(14, 12);
        QTest::newRow("V5 header") << with32(14, 124);
        QTest::newRow("width 16") << with32(18, 16);
        QTest::newRow("width huge") << with32(18, 0x7fffffff);
        QTest::newRow("height 32") << with32(22, 32);
        QTest::newRow("height 0") << with32(22, 0);
        QTest::newRow("two planes") << with16(26, 2);
        QTest::newRow("8 bits") << with16(28, 8);
        QTest::newRow("1 bit") << with16(28, 1);
        QTest::newRow("RLE4") << with32(30, 2);
        QTest::newRow("bit fields") << with32(30, 3);
        QTest::newRow("image size field") << with32(34, 512);
        QTest::newRow("8 colours used") << with32(46, 8);
        QTest::newRow("256 colours used") << with32(46, 256);
        QTest::newRow("important colours") << with32(50, 17);
    }

    void malformedGlyphsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!Glyph::fromBmp(bytes, &error));
        QVERIFY(!error.isEmpty());
        // The same bytes as a file: the button refuses it and keeps no glyph.
        QFile f(QStringLiteral("bad.bmp"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TBitBtn button(QStringLiteral("Fotó"));
        QVERIFY(!button.loadGlyph(QStringLiteral("bad.bmp")));
        QVERIFY(!button.glyph());
        button.resize(177, 25);
        button.grab(); // paints without a glyph
    }

    void missingFileIsRefused()
    {
        QString error;
        QVERIFY(!Glyph::load(QStringLiteral("no-such.bmp"), &error));
        QVERIFY(!error.isEmpty());
    }

    void buttonDrawsTheImageOfItsState()
    {
        TBitBtn button(QStringLiteral("Fotó"));
        QVERIFY(button.loadGlyph(QStringLiteral(":/glyphs/foto.bmp")));
        button.resize(177, 25);
        const Glyph &glyph = *button.glyph();

        // Glyph and caption centred together, 4 px apart.
        const int textWidth = button.fontMetrics().horizontalAdvance(QStringLiteral("Fotó"));
        QStyleOptionButton opt;
        opt.initFrom(&button);
        opt.rect = button.rect();
        const QRect area = button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt,
                                                          &button);
        // The glyph, gap and caption are centred as one block: with a contents area 169 wide and a
        // caption 29 wide, the glyph starts (169 - 49) / 2 = 60 pixels in.
        const int left = area.left() + (area.width() - (16 + 4 + textWidth)) / 2;
        const int top = area.top() + area.height() / 2 - 8;

        // Only fully opaque glyph pixels are compared, since the button's own background shows
        // through the others. The count keeps an image without opaque pixels from matching. RGB32
        // shots read back with alpha 255, so whole pixel values can be compared.
        auto matches = [&](const QImage &shot, const QImage &image) {
            int compared = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    if (qAlpha(image.pixel(x, y)) != 255)
                        continue;
                    if (shot.pixel(left + x, top + y) != image.pixel(x, y))
                        return false;
                    ++compared;
                }
            return compared > 0;
        };
        const QImage enabledShot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(matches(enabledShot, glyph.enabledImage()));
        button.setEnabled(false);
        const QImage disabledShot = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(matches(disabledShot, glyph.disabledImage()));
        // Shows that the two images can be told apart in a shot, without which the match above
        // would prove little.
        QVERIFY(!matches(disabledShot, glyph.enabledImage()));
    }

    void noTooltipNoAccessKey()
    {
        TBitBtn button(QStringLiteral("R&ész"));
        // The caption keeps its ampersand, while text() stays empty so that Qt finds no Alt+é
        // shortcut in it.
        QCOMPARE(button.caption(), QStringLiteral("R&ész"));
        QVERIFY(button.text().isEmpty()); // nothing for Qt's mnemonics
        QVERIFY(button.toolTip().isEmpty());
        QVERIFY(!button.autoDefault());
    }
};

QTEST_MAIN(TestGlyph)
#include "tst_glyph.moc"
