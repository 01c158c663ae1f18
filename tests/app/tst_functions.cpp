// Pure rules of the shell: the application title, where a window's frame
// goes on the screen, and the icon files and the icon the program carries.

#include "ApplicationTitle.h"
#include "FrameCentring.h"
#include "TApplication.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

// Checks functions that need no window or event loop, by comparing their results with fixed tables
// and with files read from the source tree. The title and placement slots run once for each row
// that their _data slot adds, fetching the columns by name and type. The two icon slots have no
// table: they loop over sizes and stop at the first failed check. No slot leaves state for
// another, so they can run singly or in any order.
class FunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void placement_data();
    void placement();
    void iconImages();
    void windowsIcon();
};

void FunctionsTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("our executable") << "/usr/bin/Zelmor"
                                    << "Zelmor";
    QTest::newRow("Windows name in capitals") << "C:\\Program Files\\ZELMOR.EXE"
                                              << "Zelmor";
    QTest::newRow("lower-case first letter stays") << "/opt/zelmor"
                                                   << "zelmor";
    // The cut is at the first dot of the file name, not the last, so "Mor.Reader" goes along with
    // the extension.
    QTest::newRow("up to the first dot") << "/x/Zel.Mor.Reader.exe"
                                         << "Zel";
    // Only dots after the last separator count: cutting the whole path at its first dot would lose
    // the name.
    QTest::newRow("dot in a folder name") << "/a.b/ZELMOR"
                                          << "Zelmor";
    QTest::newRow("accented capitals") << "D:\\ÁRVÍZTŰRŐ.exe"
                                       << "Árvíztűrő";
    QTest::newRow("one letter") << "/x/Z.exe"
                                << "Z";
    // Nothing precedes the first dot, so the title is empty.
    QTest::newRow("name starts with a dot") << "/x/.hidden"
                                            << "";
    // The first character takes two UTF-16 units, and both must stay whole while the rest is
    // lowered. The literal is split because "\x80BC" would be read as one long hex escape.
    QTest::newRow("first character outside the BMP") << QString::fromUtf8("/x/\xF0\x9D\x90\x80"
                                                                          "BC.exe")
                                                     << QString::fromUtf8("\xF0\x9D\x90\x80"
                                                                          "bc");
}

void FunctionsTest::title()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(path), title);
}

void FunctionsTest::placement_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft");
    // The work area of a screen with a panel on top (y 27) or on the left.
    const QRect laptop150(0, 27, 911, 485); // 1366 x 768 at 150 %, less a panel
    QTest::newRow("fits: centred")
        << QSize(712, 600) << QRect(0, 0, 1280, 1024) << QPoint(284, 212);
    // Centring is within the work area, then shifted by its origin: 48 + (1232 - 712) / 2 = 308
    // across, and 27 + (997 - 600) / 2 = 225 down, the half pixel dropped.
    QTest::newRow("fits beside a panel")
        << QSize(712, 600) << QRect(48, 27, 1232, 997) << QPoint(308, 225);
    QTest::newRow("fits exactly") << QSize(911, 485) << laptop150 << QPoint(0, 27);
    QTest::newRow("taller: top, centred across") << QSize(712, 622) << laptop150 << QPoint(99, 27);
    QTest::newRow("one pixel taller") << QSize(712, 486) << laptop150 << QPoint(99, 27);
    QTest::newRow("wider: left, centred down") << QSize(1000, 400) << laptop150 << QPoint(0, 69);
    QTest::newRow("both larger: top left") << QSize(1000, 600) << laptop150 << QPoint(0, 27);
    // The height, 900 over 768, pins the top to -200, so a negative origin must not be clamped to
    // 0; across, 1366 + (1024 - 712) / 2 = 1522.
    QTest::newRow("work area off the origin (second screen)")
        << QSize(712, 900) << QRect(1366, -200, 1024, 768) << QPoint(1522, -200);
}

void FunctionsTest::placement()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    const QRect placed = placedFrame(frame, available);
    // The frame is only moved: its size stays even when it exceeds the work area.
    QCOMPARE(placed.size(), frame);
    QCOMPARE(placed.topLeft(), topLeft);
}

void FunctionsTest::iconImages()
{
    for (int size : {256, 128, 64, 48, 32, 16}) {
        const QImage image(
            QStringLiteral(ZELMOR_SOURCE_DIR "/resources/icon/zelmor-%1.png").arg(size));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                 // transparent corner
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255); // opaque middle
        // The program carries the same pixels unencoded.
        const QImage carried = TApplication::iconImage(size);
        QVERIFY2(!carried.isNull(), qPrintable(QString::number(size)));
        // QImage's comparison also takes the format into account, so both sides are brought to one
        // format first.
        QCOMPARE(carried.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }
    // A size outside the carried set gives a null image, not a scaled neighbour.
    QVERIFY(TApplication::iconImage(24).isNull());
}

void FunctionsTest::windowsIcon()
{
    QFile file(QStringLiteral(ZELMOR_SOURCE_DIR "/resources/Zelmor.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    // ICONDIR: reserved 0, type 1 (icon), six entries.
    QCOMPARE(ico.mid(0, 6), QByteArray::fromHex("000001000600"));
    QList<int> sizes;
    for (int i = 0; i < 6; ++i) {
        // Directory entries are 16 bytes each and follow the 6-byte header, so the third starts at
        // byte 38.
        const QByteArray entry = ico.mid(6 + 16 * i, 16);
        // The width is a single byte in which 0 stands for 256; without the cast, 128 would come
        // out negative where char is signed.
        const int dim = static_cast<unsigned char>(entry[0]);
        sizes << (dim == 0 ? 256 : dim);
        QCOMPARE(static_cast<unsigned char>(entry[6]), 32); // bits per pixel
        const quint32 length = qFromLittleEndian<quint32>(entry.constData() + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
        QVERIFY(offset + length <= quint32(ico.size()));
        const QByteArray image = ico.mid(int(offset), int(length));
        if (dim == 0)
            QVERIFY(image.startsWith("\x89PNG")); // 256 stored as PNG
        else
            QCOMPARE(qFromLittleEndian<quint32>(image.constData()), 40u); // BITMAPINFOHEADER
    }
    // The order is checked too: largest first.
    QCOMPARE(sizes, (QList<int>{256, 128, 64, 48, 32, 16}));
}

// QImage, unlike QPixmap, works without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(FunctionsTest)
#include "tst_functions.moc"
