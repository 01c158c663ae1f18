// Reads the executable's resources the way Windows and Explorer do: the
// icon group, the collection, the manifest and the version block.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

#include <windows.h>

#include <algorithm>

namespace {

#pragma pack(push, 2)
// One image of an icon group as the resource stores it. The packing of 2 makes it 14 bytes long;
// ordinary alignment would round it up to 16 and shift each entry after the first.
struct GroupIconEntry
{
    // One byte cannot hold 256, so 0 stands for it; the same goes for the height.
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // The number of the icon resource that holds the pixels; the group itself has none.
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// Copies the data, so the result does not depend on the module staying loaded. A resource that
// cannot be loaded gives an empty array, and the handle needs no release.
QByteArray resourceBytes(HMODULE module, HRSRC info)
{
    const HGLOBAL loaded = LoadResource(module, info);
    const void *data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return QByteArray();
    return QByteArray(static_cast<const char *>(data), qsizetype(SizeofResource(module, info)));
}

QByteArray resourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    // FindResourceW takes the name before the type, the reverse of this function's own order.
    const HRSRC info = FindResourceW(module, name, type);
    return info != nullptr ? resourceBytes(module, info) : QByteArray();
}

// Called once for each language of a resource. The last parameter carries the address of the
// caller's list, and TRUE asks for the next language.
BOOL CALLBACK countLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found)
{
    reinterpret_cast<QList<WORD> *>(found)->append(language);
    return TRUE;
}

std::wstring executable()
{
    return QStringLiteral(ZELMOR_EXECUTABLE).toStdWString();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void iconGroups_data();
    void iconGroups();
    void collection();
    void manifest_data();
    void manifest();
    void supportedSystems();
    void versionBlock_data();
    void versionBlock();

private:
    HMODULE m_module = nullptr;
};

void TestResources::initTestCase()
{
    // Maps the file for its resources without running its code or loading the libraries it needs.
    // The handle serves for resource lookups, not for calls.
    m_module = LoadLibraryExW(executable().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(m_module != nullptr, ZELMOR_EXECUTABLE);
}

void TestResources::cleanupTestCase()
{
    // Still null when loading failed.
    if (m_module != nullptr)
        FreeLibrary(m_module);
}

void TestResources::iconGroups_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the executable's icon") << QStringLiteral("MAINICON");
    QTest::newRow("Qt's window class icon") << QStringLiteral("IDI_ICON1");
}

// Six images at 32 bits with alpha; the largest stored as PNG, the others
// as device-independent bitmaps.
void TestResources::iconGroups()
{
    QFETCH(QString, name);
    const QByteArray group = resourceBytes(m_module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */,
                                           name.toStdWString().c_str());
    // Makes sure the header is there before its fields are read.
    QVERIFY(group.size() >= int(sizeof(GroupIconHeader)));
    const auto *header = reinterpret_cast<const GroupIconHeader *>(group.constData());
    QCOMPARE(header->type, WORD(1));
    QCOMPARE(header->count, WORD(6));
    // Six entries of 14 bytes after a header of 6 make 90 bytes. The exact match also keeps the
    // loop below within the data.
    QCOMPARE(group.size(), int(sizeof(GroupIconHeader) + 6 * sizeof(GroupIconEntry)));
    const auto *entries = reinterpret_cast<const GroupIconEntry *>(header + 1);

    QList<int> sizes;
    for (int i = 0; i < 6; ++i) {
        const GroupIconEntry &entry = entries[i];
        const int size = entry.width == 0 ? 256 : entry.width;
        sizes << size;
        QCOMPARE(int(entry.height == 0 ? 256 : entry.height), size);
        QCOMPARE(entry.bitCount, WORD(32));
        const QByteArray image = resourceBytes(m_module, MAKEINTRESOURCEW(3) /* RT_ICON */,
                                               MAKEINTRESOURCEW(entry.id));
        // The group's entry and the icon resource state the length separately, so a mismatch means
        // that they do not belong together.
        QCOMPARE(image.size(), int(entry.bytes));
        if (size == 256) {
            QVERIFY(image.startsWith("\x89PNG\r\n\x1a\n"));
        } else {
            const auto *bitmap = reinterpret_cast<const BITMAPINFOHEADER *>(image.constData());
            QCOMPARE(bitmap->biSize, DWORD(sizeof(BITMAPINFOHEADER)));
            // The height is not compared: in an icon, biHeight counts the rows of the mask as
            // well, 64 for an image of 32.
            QCOMPARE(bitmap->biWidth, LONG(size));
            QCOMPARE(bitmap->biBitCount, WORD(32));
        }
    }
    // The order of the images in the group is left open; just the set of sizes counts.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 32, 48, 64, 128, 256}));
}

// RESOURCE_1, raw data in US English only, byte for byte the collection;
// found by name whatever its case.
void TestResources::collection()
{
    QFile file(QStringLiteral(ZELMOR_EMBEDDED_DB_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();
    QCOMPARE(resourceBytes(m_module, RT_RCDATA, L"RESOURCE_1"), expected);
    QCOMPARE(resourceBytes(m_module, RT_RCDATA, L"Resource_1"), expected);

    QList<WORD> languages;
    QVERIFY(EnumResourceLanguagesW(m_module, RT_RCDATA, L"RESOURCE_1", countLanguage,
                                   reinterpret_cast<LONG_PTR>(&languages)));
    // 1033 is 0x0409, US English. Comparing the whole list also rules out a second language.
    QCOMPARE(languages, QList<WORD>{WORD(1033)});
}

void TestResources::manifest_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("DPI, older key") << QStringLiteral(">true/pm</dpiAware>");
    QTest::newRow("DPI, newer key") << QStringLiteral(">PerMonitorV2, PerMonitor</dpiAwareness>");
    QTest::newRow("visual styles")
        << QStringLiteral("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"");
    QTest::newRow("no elevation") << QStringLiteral(
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>");
    // The version macro is a string literal, which the compiler joins with its neighbours into one
    // text.
    QTest::newRow("version") << QStringLiteral("name=\"Zelmor\" version=\"" ZELMOR_VERSION "\"");
}

void TestResources::manifest()
{
    QFETCH(QString, text);
    // An executable's own manifest has the resource number 1.
    const QString manifest = QString::fromUtf8(
        resourceBytes(m_module, MAKEINTRESOURCEW(24) /* RT_MANIFEST */, MAKEINTRESOURCEW(1)));
    QVERIFY(!manifest.isEmpty());
    QVERIFY2(manifest.contains(text), qPrintable(text));
}

// Qt 6 runs on Windows 10 and later only, and the manifest says no more.
void TestResources::supportedSystems()
{
    const QString manifest = QString::fromUtf8(
        resourceBytes(m_module, MAKEINTRESOURCEW(24) /* RT_MANIFEST */, MAKEINTRESOURCEW(1)));
    QStringList declared;
    static const QRegularExpression supportedOS(QStringLiteral("<supportedOS\\s+Id=\"([^\"]+)\""));
    for (const QRegularExpressionMatch &match : supportedOS.globalMatch(manifest))
        declared << match.captured(1);
    // A list of one: a further system declared in the manifest would fail as surely as a missing
    // one.
    QCOMPARE(declared, QStringList{QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")});
}

void TestResources::versionBlock_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString title = QStringLiteral("Zelmor összes költeménye");
    QTest::newRow("FileDescription") << QStringLiteral("FileDescription") << title;
    QTest::newRow("ProductName") << QStringLiteral("ProductName") << title;
    QTest::newRow("FileVersion") << QStringLiteral("FileVersion") << QStringLiteral(ZELMOR_VERSION);
    QTest::newRow("ProductVersion")
        << QStringLiteral("ProductVersion") << QStringLiteral(ZELMOR_VERSION);
    QTest::newRow("CompanyName") << QStringLiteral("CompanyName")
                                 << QString::fromUtf8(ZELMOR_MAKER);
    QTest::newRow("LegalCopyright")
        << QStringLiteral("LegalCopyright") << QString::fromUtf8(ZELMOR_COPYRIGHT_TEXT);
}

void TestResources::versionBlock()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The values come from build settings; if one were empty, an empty entry would match it and go
    // unnoticed.
    QVERIFY2(!value.isEmpty(), "an entry of the version block is left empty");
    const std::wstring file = executable();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    QVERIFY(size > 0);
    QByteArray block(qsizetype(size), '\0');
    QVERIFY(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));

    void *data = nullptr;
    UINT length = 0;
    // The pointer that comes back leads into block, as do those of the later queries, so block
    // must live until the last comparison.
    QVERIFY(VerQueryValueW(block.data(), L"\\", &data, &length));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(data);
    QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
    // The high word is the major number and the low word the minor: 0x0001 and 0x0000 give 1.0.
    QCOMPARE(fixed->dwFileVersionMS, DWORD(0x00010000)); // 1.0
    QCOMPARE(fixed->dwFileVersionLS, DWORD(0x00000000)); // .0.0
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QCOMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    QCOMPARE(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
    QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));
    // The mask tells which flags are valid; among those, none may be set, such as the marks for a
    // debug or pre-release build.
    QCOMPARE(fixed->dwFileFlags & fixed->dwFileFlagsMask, DWORD(0));

    QVERIFY(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &length));
    // Each translation takes two words, so 4 bytes mean exactly one pair of language and code
    // page.
    QCOMPARE(length, UINT(4));
    QCOMPARE(static_cast<const WORD *>(data)[0], WORD(0x0409));
    QCOMPARE(static_cast<const WORD *>(data)[1], WORD(1252));

    // The block's name is that pair in hexadecimal: 0409 for the language and 04E4, which is 1252,
    // for the code page.
    const std::wstring query =
        (QStringLiteral("\\StringFileInfo\\040904E4\\") + key).toStdWString();
    QVERIFY(VerQueryValueW(block.data(), query.c_str(), &data, &length));
    QCOMPARE(QString::fromWCharArray(static_cast<const wchar_t *>(data)), value);
}

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
