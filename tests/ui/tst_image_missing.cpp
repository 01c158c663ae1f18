// Start-up with an executable that carries no poem database: the real
// platform code linked with an empty image fails at step 2.

#include "ShellTestSupport.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

class ImageMissingTest : public ShellTest
{
    Q_OBJECT
public:
    using ShellTest::ShellTest;

private slots:
    void failsAtStepTwo();
};

void ImageMissingTest::failsAtStepTwo()
{
    WorkFolder dir;
    BoxRecorder boxes;
    {
        TForm1 form1{boxes};
        form1.show();
        QCOMPARE(boxes.failures, QStringList{QStringLiteral("Hiba történt - 1 !")});
        QVERIFY(!form1.startedUp());
        QVERIFY(!form1.isVisible());
        form1.makeHiddenParts(); // the search page as the layout left it
        QCOMPARE(form1.Edit1->text(), QStringLiteral("Edit1"));
        QCOMPARE(form1.PageControl1->currentIndex(), 2);
    }
    QCOMPARE(boxes.failures.size(), 1);
    QCOMPARE(boxes.questions, 0);
    QVERIFY(boxes.reports.isEmpty());
    QVERIFY2(!QFileInfo::exists(dir.database()), "nothing is written without an image");
}

ZELMOR_SHELL_TEST_MAIN(ImageMissingTest)
#include "tst_image_missing.moc"
