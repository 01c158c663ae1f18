// The fault sweep. A first run of the program (sweep_program, a start and a
// confirmed exit) lists every I/O call it makes on Zelmor.db and its side
// files; then one run per call and error fails that call alone (through the
// preloaded faultshim) and checks how the run ended:
//
// - no crash, no hang, the exit code of the way it ended (1 after a failure
//   box, 0 after an exit);
// - the box of the step the call belongs to: step 3 "Hiba történt - 2 !",
//   step 4 "Nem található az adatállomány !", steps 5 and 6 their own text
//   or, where SQLite absorbs the fault, a normal run; steps 7 to 9 a normal
//   run or the general error report; at the exit no box at all;
// - Zelmor.db left only as it may be: after a failed write absent, or empty
//   when the claim failed as it does while another copy holds the file
//   (which is then that copy's to keep), after a later
//   failed step the whole image, after an exit absent or, when the
//   deletion failed, the whole image; nothing beside it created, and a
//   bystander file unchanged.
//
// Prints the tally; exits 1 when any point ended otherwise. By default each
// call is failed with the first error that fits it; --all-errors tries them
// all.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace {

struct Error
{
    int number; // 0: a short read or write
    const char *name;
};

// The errors a call of that kind can really return, likeliest first.
QList<Error> errorsFor(const QString &call)
{
    const auto is = [&](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (call == QLatin1String(name))
                return true;
        }
        return false;
    };
    if (is({"open", "open64", "openat", "openat64"}))
        return {{EACCES, "EACCES"}, {EIO, "EIO"}, {ENOSPC, "ENOSPC"}, {EMFILE, "EMFILE"}};
    if (is({"read", "pread", "pread64"}))
        return {{EIO, "EIO"}, {0, "short"}};
    if (is({"write", "pwrite", "pwrite64"}))
        return {{ENOSPC, "ENOSPC"}, {EIO, "EIO"}, {0, "short"}};
    if (is({"ftruncate", "ftruncate64"}))
        return {{EIO, "EIO"}, {EPERM, "EPERM"}};
    if (is({"flock"}))
        return {{EWOULDBLOCK, "EWOULDBLOCK"}, {ENOLCK, "ENOLCK"}};
    if (is({"fcntl", "fcntl64"}))
        return {{ENOLCK, "ENOLCK"}, {EAGAIN, "EAGAIN"}, {EIO, "EIO"}};
    if (is({"unlink", "unlinkat"}))
        return {{EIO, "EIO"}, {EACCES, "EACCES"}, {EBUSY, "EBUSY"}};
    if (is({"access"}))
        return {{EACCES, "EACCES"}, {EIO, "EIO"}};
    return {{EIO, "EIO"}, {EACCES, "EACCES"}, {EOVERFLOW, "EOVERFLOW"}}; // the stat family
}

struct Call
{
    int number;
    QString name;
    int phase; // the start-up step done before it; 10: the exit
};

const QString Failed2 = QStringLiteral("Hiba történt - 2 !");
const QString NotFound = QStringLiteral("Nem található az adatállomány !");
const QString CannotOpen = QStringLiteral("Adatállomány nem nyitható meg !");
const QString QueryFailed = QStringLiteral("Lekérdezés nem hajtható végre !");
const QByteArray Bystander("the user's own file, beside ours\n");

struct Outcome
{
    bool finished = false; // neither crashed nor hung
    int exitCode = -1;
    QStringList boxes;    // "failure: ...", "report: ...", "question: "
    QString fired;        // the shim's line for the call it failed
    QString errors;       // what the program wrote on stderr, shown when wrong
    QStringList entries;  // the working folder afterwards
    bool present = false; // Zelmor.db afterwards
    QByteArray database;
    QByteArray bystander;
};

Outcome run(const QString &folder, const QString &log, const QStringList &fault)
{
    QDir().mkpath(folder);
    QFile bystander(folder + QStringLiteral("/notes.txt"));
    if (bystander.open(QIODevice::WriteOnly))
        bystander.write(Bystander);
    bystander.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SWEEP_SHIM));
    env.insert(QStringLiteral("FAULT_LOG"), log);
    for (const QString &setting : fault)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(SWEEP_PROGRAM), {});

    Outcome outcome;
    // Only a hang guard: a normal run takes well under a second.
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
        outcome.finished = true;
        outcome.exitCode = program.exitCode();
    }
    for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            outcome.boxes << QString::fromUtf8(line);
    }
    outcome.errors = QString::fromLocal8Bit(program.readAllStandardError()).trimmed();
    QFile logFile(log);
    if (logFile.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : logFile.readAll().split('\n')) {
            if (line.startsWith("fired "))
                outcome.fired = QString::fromUtf8(line);
        }
    }
    outcome.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                             | QDir::NoDotAndDotDot);
    QFile database(folder + QStringLiteral("/Zelmor.db"));
    if (database.open(QIODevice::ReadOnly)) {
        outcome.present = true;
        outcome.database = database.readAll();
    }
    QFile mine(folder + QStringLiteral("/notes.txt"));
    if (mine.open(QIODevice::ReadOnly))
        outcome.bystander = mine.readAll();
    return outcome;
}

// What is wrong with how a run ended; empty when nothing is.
QString judge(const Call &call, const Error &error, const Outcome &o, const QByteArray &image)
{
    if (!o.finished)
        return QStringLiteral("crashed or hung");
    if (!o.fired.startsWith(QStringLiteral("fired %1 %2 ").arg(call.number).arg(call.name)))
        return QStringLiteral("the fault was not reached where it was counted (%1)").arg(o.fired);
    if (o.bystander != Bystander)
        return QStringLiteral("the file beside ours changed");
    for (const QString &entry : o.entries) {
        if (entry != QLatin1String("notes.txt") && entry != QLatin1String("Zelmor.db"))
            return QStringLiteral("left %1 behind").arg(entry);
    }

    const QStringList normal{QStringLiteral("question: ")};
    const bool absent = !o.present;
    const auto failedWith = [&](const QString &text) {
        return o.boxes == QStringList{QStringLiteral("failure: ") + text} && o.exitCode == 1;
    };
    const auto ranNormally = [&] { return o.boxes == normal && o.exitCode == 0 && absent; };
    const int step = call.phase + 1;

    bool right = false;
    if (step <= 2) {
        right = false; // nothing of ours is touched before the write
    } else if (step == 3) {
        const bool heldByAnother = call.name == QLatin1String("flock")
                                   && error.number == EWOULDBLOCK;
        right = failedWith(Failed2) && (absent || (heldByAnother && o.database.isEmpty()));
    } else if (step == 4) {
        right = failedWith(NotFound) && o.database == image;
    } else if (step == 5 || step == 6) {
        right = (failedWith(step == 5 ? CannotOpen : QueryFailed) && o.database == image)
                || ranNormally();
    } else if (step <= 9) {
        const bool reported = o.boxes.size() == 2
                              && o.boxes.first().startsWith(QStringLiteral("report: "))
                              && o.boxes.last() == normal.first() && o.exitCode == 0 && absent;
        right = reported || ranNormally();
    } else {
        right = o.boxes == normal && o.exitCode == 0 && (absent || o.database == image);
    }
    if (right)
        return QString();
    return QStringLiteral("exit code %1, boxes [%2], Zelmor.db %3")
        .arg(o.exitCode)
        .arg(o.boxes.join(QStringLiteral("; ")))
        .arg(absent                ? QStringLiteral("absent")
             : o.database == image ? QStringLiteral("the image")
                                   : QStringLiteral("%1 other bytes").arg(o.database.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool allErrors = app.arguments().contains(QStringLiteral("--all-errors"));
    QTextStream out(stdout);

    QFile collection(QStringLiteral(SWEEP_COLLECTION));
    if (!collection.open(QIODevice::ReadOnly)) {
        out << "fault sweep: cannot read " << collection.fileName() << Qt::endl;
        return 1;
    }
    const QByteArray image = collection.readAll();

    QTemporaryDir root;
    if (!root.isValid()) {
        out << "fault sweep: no temporary folder" << Qt::endl;
        return 1;
    }

    // The calls of an undisturbed start and exit.
    const Outcome plain = run(root.filePath(QStringLiteral("count")),
                              root.filePath(QStringLiteral("count.log")), {});
    if (!plain.finished || plain.exitCode != 0
        || plain.boxes != QStringList{QStringLiteral("question: ")}) {
        out << "fault sweep: the undisturbed run did not end normally: "
            << plain.boxes.join(QStringLiteral("; ")) << Qt::endl;
        return 1;
    }
    QList<Call> calls;
    QFile countLog(root.filePath(QStringLiteral("count.log")));
    countLog.open(QIODevice::ReadOnly);
    for (const QByteArray &line : countLog.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3)
            calls.append({fields[0].toInt(), QString::fromUtf8(fields[1]), fields[2].toInt()});
    }
    if (calls.isEmpty()) {
        out << "fault sweep: no calls on Zelmor.db were seen (is the library preloaded?)"
            << Qt::endl;
        return 1;
    }

    struct Point
    {
        Call call;
        Error error;
        QString wrong;
        QString errors;
    };
    QList<Point> points;
    for (const Call &call : calls) {
        const QList<Error> errors = errorsFor(call.name);
        for (qsizetype e = 0; e < (allErrors ? errors.size() : 1); ++e)
            points.append({call, errors.at(e), {}, {}});
    }

    // Each point is a process of its own in a folder of its own: as many at
    // once as there are cores.
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < points.size(); i = next++) {
            Point &point = points[i];
            const QString name = QStringLiteral("run-%1-%2")
                                     .arg(point.call.number)
                                     .arg(QLatin1String(point.error.name));
            const Outcome outcome = run(root.filePath(name),
                                        root.filePath(name + QStringLiteral(".log")),
                                        {QStringLiteral("FAULT_AT=%1").arg(point.call.number),
                                         QStringLiteral("FAULT_ERRNO=%1").arg(point.error.number)});
            point.wrong = judge(point.call, point.error, outcome, image);
            point.errors = outcome.errors;
            if (point.wrong.isEmpty()) {
                QDir(root.filePath(name)).removeRecursively();
                QFile::remove(root.filePath(name + QStringLiteral(".log")));
            }
        }
    };
    std::vector<std::thread> workers;
    for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n)
        workers.emplace_back(work);
    for (std::thread &worker : workers)
        worker.join();

    int tried = 0;
    int correct = 0;
    QMap<int, int> perStep;
    for (const Point &point : points) {
        ++tried;
        ++perStep[point.call.phase + 1];
        if (point.wrong.isEmpty()) {
            ++correct;
            continue;
        }
        out << "WRONG: call " << point.call.number << " (" << point.call.name << ", step "
            << (point.call.phase >= 10 ? QStringLiteral("exit")
                                       : QString::number(point.call.phase + 1))
            << ") with " << point.error.name << ": " << point.wrong << Qt::endl;
        if (!point.errors.isEmpty())
            out << "  stderr: " << point.errors << Qt::endl;
    }

    QStringList steps;
    for (auto it = perStep.begin(); it != perStep.end(); ++it)
        steps << QStringLiteral("%1: %2")
                     .arg(it.key() > 10 ? QStringLiteral("exit") : QString::number(it.key()))
                     .arg(it.value());
    out << "fault sweep: " << calls.size() << " I/O calls on Zelmor.db and its side files, "
        << tried << " points tried (" << (allErrors ? "every fitting error" : "one error per call")
        << "; per step " << steps.join(QStringLiteral(", ")) << "), " << correct
        << " ended correctly" << Qt::endl;
    return correct == tried ? 0 : 1;
}
