// Time from process start to the main window being mapped on the X server,
// and the peak resident memory once started, for the reader and for a Qt
// program that shows one empty window, measured the same way in the same
// run. Uses $DISPLAY, or starts its own Xvfb when there is none.

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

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
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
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
    double seconds = 0; // start to map
    double peakMb = 0;  // VmHWM once started
    bool ok = false;
};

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
                           &count, &after, &data) == Success
        && data && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// Starts `program` in a fresh directory and waits for one of its top-level
// windows to be mapped.
Run startOnce(const char *program)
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

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir) != 0)
            _exit(127);
        unsetenv("QT_QPA_PLATFORM");
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(20);
    while (!run.ok && Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == pid) {
                run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // settled after the first paint
        run.peakMb = statusKb(pid, "VmHWM:") / 1024.0;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    const std::string cleanup = std::string("rm -rf '") + dir + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", dir);
    return run;
}

void measure(benchmark::State &state, const char *program)
{
    static XServer server;
    startOnce(program); // warm the file cache
    double peak = 0;
    for (auto _ : state) {
        const Run run = startOnce(program);
        if (!run.ok) {
            state.SkipWithError("the window was not mapped");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak += run.peakMb;
    }
    state.counters["peak_rss_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

void BM_StartToWindow_EmptyQtWindow(benchmark::State &state)
{
    measure(state, STARTUP_EMPTY_WINDOW);
}

void BM_StartToWindow_Zelmor(benchmark::State &state)
{
    measure(state, ZELMOR_EXECUTABLE);
}

} // namespace

BENCHMARK(BM_StartToWindow_EmptyQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartToWindow_Zelmor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
