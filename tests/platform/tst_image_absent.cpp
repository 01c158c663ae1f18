// Linked with an empty image in place of the collection.
#include "Platform.h"

#include <QTest>

class TestImageAbsent : public QObject
{
    Q_OBJECT

private slots:
    void loadFails() { QVERIFY_THROWS_EXCEPTION(platform::PlatformError, platform::loadImage()); }
};

QTEST_GUILESS_MAIN(TestImageAbsent)
#include "tst_image_absent.moc"
