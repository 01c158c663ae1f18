// Pure rules of the shell: the application title, the clock's text, and the
// icon files and the icon the program carries.

#include "ApplicationTitle.h"
#include "ClockText.h"
#include "TApplication.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

// Checks the title rule, the clock's text and the icons against fixed expectations, with no window
// and no start-up. Qt Test runs title() and clock() once for each row that their _data slots add,
// while the other slots loop over their own cases. Nothing is shared between slots, so they can
// run alone or in any order. The icon slots read the source tree through ZELMOR_SOURCE_DIR, so
// that folder must exist when the test runs.
class FunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void clock_data();
    void clock();
    void noZoneInAnyLocale();
    void iconImages();
    void windowsIcon();
};

// The rows fit one rule: take what follows the last separator, cut it at its first dot, keep the
// first character as it stands and lower-case the rest. ZELMOR.EXE thus becomes ZELMOR, then
// Zelmor.
void FunctionsTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("our executable") << "/usr/bin/Zelmor"
                                    << "Zelmor";
    // No platform guard here: a backslash must separate folders on every system the test runs on.
    QTest::newRow("Windows name in capitals") << "C:\\Program Files\\ZELMOR.EXE"
                                              << "Zelmor";
    QTest::newRow("lower-case first letter stays") << "/opt/zelmor"
                                                   << "zelmor";
    QTest::newRow("up to the first dot") << "/x/Zel.Mor.Reader.exe"
                                         << "Zel";
    QTest::newRow("dot in a folder name") << "/a.b/ZELMOR"
                                          << "Zelmor";
    QTest::newRow("accented capitals") << "D:\\ÁRVÍZTŰRŐ.exe"
                                       << "Árvíztűrő";
    QTest::newRow("one letter") << "/x/Z.exe"
                                << "Z";
    // The first dot is the first character, so nothing is left and the title is empty.
    QTest::newRow("name starts with a dot") << "/x/.hidden"
                                            << "";
    // The first character takes two QChars. The literals are split because B and C are hex digits
    // and would otherwise be read as part of the \x80 escape.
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

void FunctionsTest::clock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");

    const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDate day(2024, 3, 15);

    // The 123 milliseconds are dropped. The "C" row shows it is no rounding: 23:59:59.999 stays on
    // the same day.
    QTest::newRow("Hungarian") << hu << QDateTime(day, QTime(9, 5, 7, 123))
                               << "2024. 03. 15. 9:05:07";
    QTest::newRow("US, with day period")
        << us << QDateTime(day, QTime(21, 5, 7)) << "3/15/24 9:05:07 PM";
    QTest::newRow("German") << de << QDateTime(day, QTime(9, 5, 7)) << "15.03.24 09:05:07";
    QTest::newRow("C") << QLocale::c() << QDateTime(day, QTime(23, 59, 59, 999))
                       << "15 Mar 2024 23:59:59";
    // The moment's own wall-clock time is shown, not converted to local time or UTC.
    QTest::newRow("a zone of its own is not shown")
        << hu << QDateTime(day, QTime(9, 5, 7), Qt::OffsetFromUTC, 3600) << "2024. 03. 15. 9:05:07";
    QTest::newRow("midnight: date alone")
        << hu << QDateTime(day, QTime(0, 0, 0, 0)) << "2024. 03. 15.";
    QTest::newRow("midnight, US") << us << QDateTime(day, QTime(0, 0)) << "3/15/24";
    // Only an exact midnight hides the time. One millisecond later it appears, although its text
    // reads 0:00:00.
    QTest::newRow("one millisecond past midnight")
        << hu << QDateTime(day, QTime(0, 0, 0, 1)) << "2024. 03. 15. 0:00:00";
    QTest::newRow("one second past midnight, US")
        << us << QDateTime(day, QTime(0, 0, 1)) << "3/15/24 12:00:01 AM";
}

void FunctionsTest::clock()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(clockText(moment, locale), text);
}

// Qt's long time format of every locale carries the zone ("t"); the clock's
// never does, and keeps the seconds.
void FunctionsTest::noZoneInAnyLocale()
{
    // Quoted text in a time format is literal, so an s or t inside it is no field and must go
    // before the search.
    const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                  QLocale::AnyTerritory);
    // With an empty list the loop would pass without checking anything.
    QVERIFY(locales.size() > 100);
    for (const QLocale &locale : locales) {
        const QString format = longTimeFormatWithoutZone(locale);
        // Taking the zone out of "HH:mm:ss t" must not leave the blank before it.
        QVERIFY2(format == format.trimmed(), qPrintable(locale.name() + ": " + format));
        QString fields = format;
        fields.remove(quoted);
        QVERIFY2(fields.contains(QLatin1Char('s')), qPrintable(locale.name() + ": " + format));
        QVERIFY2(!fields.contains(QLatin1Char('t')), qPrintable(locale.name() + ": " + format));
    }
}

void FunctionsTest::iconImages()
{
    for (int size : {256, 128, 64, 48, 32, 16}) {
        const QImage image(
            QStringLiteral(ZELMOR_SOURCE_DIR "/resources/icon/zelmor-%1.png").arg(size));
        // A file that fails to load gives a null image of size 0 x 0, so this stops the test
        // before any pixel is read.
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                 // transparent corner
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255); // opaque middle
        // The program carries the same pixels unencoded.
        const QImage carried = TApplication::iconImage(size);
        QVERIFY2(!carried.isNull(), qPrintable(QString::number(size)));
        // QImage's comparison also looks at the pixel format, so both sides are brought to the
        // same one first.
        QCOMPARE(carried.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }
    // A size that is not carried gives a null image, not a scaled neighbour.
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
        // Entries of 16 bytes follow the 6-byte header, so entry 2 starts at byte 38.
        const QByteArray entry = ico.mid(6 + 16 * i, 16);
        // The width is a single byte, in which 256 does not fit and is stored as 0. The cast keeps
        // 128 from turning negative where char is signed.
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
    // The order counts too: largest first.
    QCOMPARE(sizes, (QList<int>{256, 128, 64, 48, 32, 16}));
}

// This main creates no GUI application, so the code under test has to manage with types such as
// QImage that need none.
QTEST_GUILESS_MAIN(FunctionsTest)
#include "tst_functions.moc"
