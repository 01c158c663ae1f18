// Start-up: the show handler that provisions and opens the poem database,
// step by step, each failure with its own box.
#include "Unit1.h"

#include "Effects.h"
#include "Platform.h"
#include "Provisioning.h"
#include "TFDQuery.h"

#include <exception>

namespace {

// Runs one guarded step: any error becomes the step's own failure box.
template <typename Step> bool guarded(Effects &effects, Step &&step, const QString &failureText)
{
    try {
        step();
        return true;
    } catch (...) {
        effects.showStartupFailure(failureText);
        return false;
    }
}

} // namespace

// Steps 1-9; a failed step shows its box and leaves startedUp() false.
void TForm1::FormShow()
{
    // 1. The working directory, read once for the whole run. It has no box
    // of its own; a directory that no longer exists goes to the general
    // report, and without a directory there is nothing to start.
    try {
        v_prdir = platform::currentDirectory();
    } catch (const std::exception &error) {
        v_effects.showErrorReport(QString::fromUtf8(error.what()));
        return;
    }
    emit startupStepDone(1);

    // 2. The embedded image, in place.
    platform::ImageView image;
    if (!guarded(
            v_effects, [&] { image = platform::loadImage(); },
            QStringLiteral("Hiba történt - 1 !")))
        return;
    emit startupStepDone(2);

    // 3. Written under an exclusive claim, kept until after the disconnect.
    if (!guarded(
            v_effects, [&] { v_claim = provisioning::writeDatabaseFile(v_prdir, image); },
            QStringLiteral("Hiba történt - 2 !")))
        return;
    image = platform::ImageView{};
    emit startupStepDone(3);

    // 4.
    if (!provisioning::databaseFileExists(v_prdir)) {
        v_effects.showStartupFailure(QStringLiteral("Nem található az adatállomány !"));
        return;
    }
    FDConnection1.setDatabase(provisioning::databasePath(v_prdir));
    emit startupStepDone(4);

    // 5.
    if (!guarded(
            v_effects, [&] { FDConnection1.connect(); },
            QStringLiteral("Adatállomány nem nyitható meg !")))
        return;
    emit startupStepDone(5);

    // 6. The query's own statement, the list-all one.
    if (!guarded(
            v_effects, [&] { FDQuery1->open(); },
            QStringLiteral("Lekérdezés nem hajtható végre !")))
        return;
    emit startupStepDone(6);

    // 7-9 have no failure box of their own: an error goes to the general
    // error report, and the window opens all the same.
    try {
        setPhrase(QString());
        emit startupStepDone(7);
        setHitLabel(QStringLiteral("0"));
        setHitLabel(QString::number(FDQuery1->recordCount()));
        // The count read every leaf page of the table into SQLite's cache;
        // the list needs only its first block's, which it has. Their memory
        // goes back to the heap, where the first picture's widgets take it
        // instead of faulting in fresh pages (about 35 of them).
        FDConnection1.releaseCache();
        emit startupStepDone(8);
        selectPage(ListPage);
        emit startupStepDone(9);
    } catch (const std::exception &error) {
        v_effects.showErrorReport(QString::fromUtf8(error.what()));
    }
    v_startedUp = true;
}
