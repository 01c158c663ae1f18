// Time from process start to the main window being mapped on the X server,
// and the peak resident memory once started, measured the same way in the
// same run for:
//   empty window   a Qt program that shows one empty window of the main
//                  window's size (draws no text, so pays no font set-up);
//   one line       the same window with one line of text: the floor of any
//                  Qt program that shows text;
//   sqlitebrowser  a peer a user might open the collection with, Debian's DB
//                  Browser for SQLite given a copy of Zelmor.db (skipped
//                  when it is not installed; bench/run-benchmarks installs it);
//   zelmor         the reader.
// Each starts once to warm the file cache, then the starts are interleaved at
// random and the median of each is taken, so that a busy machine weighs on
// all alike. Beside the wall time, the CPU time the process had used when its
// window was mapped (steadier while other work shares the cores) and the page
// faults it had taken (an exact count). At the end a table with the ratios
// and the goals. Uses $DISPLAY, or starts its own Xvfb when there is none.

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// No lock file of ours and no abstract socket on this network namespace
// (which other sandboxes may share without sharing /tmp) has display n.
bool displayFree(int n)
{
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
        return false;
    std::ifstream sockets("/proc/net/unix");
    const std::string name = "@/tmp/.X11-unix/X" + std::to_string(n);
    std::string line;
    while (std::getline(sockets, line)) {
        if (line.size() >= name.size()
            && line.compare(line.size() - name.size(), name.size(), name) == 0)
            return false;
    }
    return true;
}

// Our own Xvfb, when the run has no display.
class XServer
{
public:
    XServer()
    {
        if (std::getenv("DISPLAY"))
            return;
        int n = 100 + static_cast<int>(getpid() % 800);
        while (!displayFree(n))
            ++n;
        const std::string display = ":" + std::to_string(n);
        m_pid = fork();
        if (m_pid == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        setenv("DISPLAY", display.c_str(), 1);
        for (int i = 0; i < 100; ++i) {
            if (Display *d = XOpenDisplay(nullptr)) {
                XCloseDisplay(d);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

struct Run
{
    double seconds = 0;    // start to map
    double cpuSeconds = 0; // user + system time of the process at the map
    double faults = 0;     // page faults of the process at the map
    double peakMb = 0;     // VmHWM once started
    bool ok = false;
};

// What is started, with its arguments, and a file it finds in its working
// directory.
struct Program
{
    std::string path;
    std::vector<std::string> arguments;
    std::string fileToCopy; // empty: none
};

// utime + stime of the whole process (all its threads), in seconds, and its
// page faults, minor and major. Where a fault is dear, as in some virtual
// machines, the faults explain wall and system time that instruction counts
// do not.
struct Usage
{
    double cpuSeconds = 0;
    double faults = 0;
};
Usage usage(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')'); // the command name may hold blanks
    if (close == std::string::npos)
        return {};
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long minflt = 0, cminflt = 0, majflt = 0, cmajflt = 0, utime = 0, stime = 0;
    // Fields 3 to 9 of stat(5) come before the fault counts, and these
    // before utime and stime.
    for (int i = 3; i <= 9 && fields >> field; ++i) {}
    fields >> minflt >> cminflt >> majflt >> cmajflt >> utime >> stime;
    return {static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK)),
            static_cast<double>(minflt + majflt)};
}

// Settings a program keeps (the peer does) go to one folder of this run.
const std::string &configHome()
{
    static const std::string home = [] {
        char dir[] = "/tmp/zelmor-bench-config-XXXXXX";
        return std::string(mkdtemp(dir) ? dir : "/tmp");
    }();
    return home;
}

long statusKb(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

pid_t windowPid(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// Starts `program` in a fresh directory and waits for one of its top-level
// windows to be mapped.
Run startOnce(const Program &program)
{
    Run run;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return run;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    char dir[] = "/tmp/zelmor-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        XCloseDisplay(display);
        return run;
    }

    if (!program.fileToCopy.empty()) {
        const std::string copy = "cp '" + program.fileToCopy + "' '" + dir + "/'";
        if (std::system(copy.c_str()) != 0)
            std::fprintf(stderr, "could not copy %s\n", program.fileToCopy.c_str());
    }
    const std::string &config = configHome(); // made here, once, not in each child
    std::vector<char *> argv{const_cast<char *>(program.path.c_str())};
    for (const std::string &argument : program.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir) != 0)
            _exit(127);
        unsetenv("QT_QPA_PLATFORM");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2); // the peer's warnings would fill the table
        execvp(argv[0], argv.data());
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(20);
    while (!run.ok && Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == pid) {
                run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                const Usage used = usage(pid);
                run.cpuSeconds = used.cpuSeconds;
                run.faults = used.faults;
                run.ok = true;
                break;
            }
        }
        if (!run.ok) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 50);
        }
    }
    if (run.ok) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(300)); // settled after the first paint
        run.peakMb = static_cast<double>(statusKb(pid, "VmHWM:")) / 1024.0;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    const std::string cleanup = std::string("rm -rf '") + dir + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", dir);
    return run;
}

void measure(benchmark::State &state, const Program &program)
{
    static XServer server;
    static std::set<std::string> warmed;
    if (warmed.insert(program.path).second)
        startOnce(program); // warm the file cache
    double peak = 0;
    double cpu = 0;
    double faults = 0;
    for (auto _ : state) {
        const Run run = startOnce(program);
        if (!run.ok) {
            state.SkipWithError("the window was not mapped");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak += run.peakMb;
        cpu += run.cpuSeconds * 1e3;
        faults += run.faults;
    }
    state.counters["peak_rss_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

// The program's path when it is installed, found as the shell would.
std::string onPath(const char *name)
{
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

const char *const Empty = "empty window";
const char *const OneLine = "one line";
const char *const Peer = "sqlitebrowser";
const char *const Zelmor = "zelmor";

// The medians, then each program beside the reader, and the goals.
class StartupReporter : public FigureReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const Figures *ours = median(name(Zelmor));
        std::printf("\nstart to window mapped: medians of %d starts each\n",
                    ours ? ours->repetitions : 0);
        std::printf("  %-16s %9s %9s %9s %9s %13s %13s\n", "program", "wall ms", "CPU ms", "faults",
                    "peak MB", "zelmor/this", "(CPU)");
        for (const char *program : {Empty, OneLine, Peer, Zelmor}) {
            const Figures *f = median(name(program));
            if (!f) {
                std::printf("  %-16s %9s\n", program, "-");
                continue;
            }
            std::printf("  %-16s %9.1f %9.1f %9.0f %9.1f", program, f->realTime, cpuMs(*f),
                        f->counter("faults"), f->counter("peak_rss_MB"));
            if (ours && f->realTime > 0 && cpuMs(*f) > 0)
                std::printf(" %13.2f %13.2f", ours->realTime / f->realTime,
                            cpuMs(*ours) / cpuMs(*f));
            std::printf("\n");
        }
        if (!ours)
            return;
        std::printf("goals:\n");
        if (const Figures *f = median(name(OneLine)))
            std::printf("  zelmor / one line      <= 1.25   %.2f (CPU %.2f)\n",
                        ours->realTime / f->realTime, cpuMs(*ours) / cpuMs(*f));
        if (const Figures *f = median(name(Peer)))
            std::printf("  zelmor / sqlitebrowser <  1.00   %.2f (CPU %.2f)\n",
                        ours->realTime / f->realTime, cpuMs(*ours) / cpuMs(*f));
        if (const Figures *f = median(name(Empty)))
            std::printf("  peak over empty window <= 15 MB  %.1f MB\n",
                        ours->counter("peak_rss_MB") - f->counter("peak_rss_MB"));
    }

    static std::string name(const char *program)
    {
        return std::string("start to window/") + program;
    }

private:
    // The program's own CPU time, which it reports (the benchmark's clock
    // is the wall's).
    static double cpuMs(const Figures &f) { return f.counter("cpu_ms"); }
};

} // namespace

int main(int argc, char **argv)
{
    const std::string peer = onPath("sqlitebrowser");
    const std::map<const char *, Program> programs = {
        {Empty, {STARTUP_EMPTY_WINDOW, {}, {}}},
        {OneLine, {STARTUP_ONE_LINE, {}, {}}},
        {Peer, {peer, {"Zelmor.db"}, ZELMOR_DB_FILE}},
        {Zelmor, {ZELMOR_EXECUTABLE, {}, {}}},
    };
    for (const auto &[label, program] : programs) {
        auto *bench = benchmark::RegisterBenchmark(
            StartupReporter::name(label).c_str(),
            [&program = program, label = label](benchmark::State &state) {
                if (program.path.empty()) {
                    state.SkipWithError((std::string(label) + " is not installed").c_str());
                    return;
                }
                measure(state, program);
            });
        bench->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(11)
            ->ReportAggregatesOnly(true);
    }

    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    StartupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string cleanup = "rm -rf '" + configHome() + "'";
    if (configHome() != "/tmp" && std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", configHome().c_str());
    return 0;
}
