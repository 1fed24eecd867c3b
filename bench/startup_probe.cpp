// Starts one program under the current X display and reports, in milliseconds from the launch, when
// its first top-level window maps and when it takes a key, then its peak resident memory two
// seconds later. The probe acts as a window manager would at the map: it gives the window the input
// focus, then types one key through XTEST. The window has taken the key when the program's toolkit
// stamps the window's _NET_WM_USER_TIME with the key's time (Qt and GTK both do so while they
// dispatch a key press), which no earlier event can cause.
//
//   startup_probe PROGRAM [ARGUMENT...]
//   prints: map_ms ready_ms vmhwm_kib vmrss_kib
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Give_Up_Ms = 20000;
constexpr int Settle_Ms = 2000;

double Ms_Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window may go away between its map and the probe's requests; such errors mean no match.
int Ignore_Errors(Display*, XErrorEvent*) { return 0; }

bool Card32_Property(Display* d, Window w, Atom name, unsigned long& value) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, w, name, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    const bool found = status == Success && type == XA_CARDINAL && format == 32 && count == 1;
    if (found) value = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr) XFree(data);
    return found;
}

// The server's time now: a property change on the probe's own window comes back stamped with it.
Time Server_Time(Display* d, Window own, Atom stamp) {
    XChangeProperty(d, own, stamp, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
    XEvent e;
    XWindowEvent(d, own, PropertyChangeMask, &e);
    return e.xproperty.time;
}

// Waits for the next X event up to the deadline; false when none came.
bool Next_Event(Display* d, XEvent& e, Clock::time_point start, int deadline_ms) {
    while (XPending(d) == 0) {
        const int left = deadline_ms - static_cast<int>(Ms_Since(start));
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, left);
    }
    XNextEvent(d, &e);
    return true;
}

long Status_Kib(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

int Fail(pid_t pid, const char* why) {
    std::fprintf(stderr, "startup_probe: %s\n", why);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return Fail(0, "cannot open the display");
    int xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
    if (XTestQueryExtension(d, &xtest_event, &xtest_error, &major, &minor) == False) return Fail(0, "no XTEST extension");
    XSetErrorHandler(Ignore_Errors);
    const Window root = DefaultRootWindow(d);
    const Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
    const Atom user_time = XInternAtom(d, "_NET_WM_USER_TIME", False);
    const Atom stamp = XInternAtom(d, "STARTUP_PROBE_STAMP", False);
    const KeyCode key = XKeysymToKeycode(d, XStringToKeysym("8"));
    XSetWindowAttributes own_attributes{};
    own_attributes.event_mask = PropertyChangeMask;
    const Window own = XCreateWindow(d, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &own_attributes);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return Fail(0, "cannot fork");
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    // The first top-level window of the program that maps.
    Window window = None;
    double map_ms = 0;
    while (window == None) {
        XEvent e;
        if (!Next_Event(d, e, start, Give_Up_Ms)) return Fail(pid, "no window mapped");
        if (e.type == CreateNotify && !e.xcreatewindow.override_redirect)
            XSelectInput(d, e.xcreatewindow.window, PropertyChangeMask);
        if (e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect) continue;
        unsigned long owner = 0;
        if (Card32_Property(d, e.xmap.window, net_wm_pid, owner) && owner == static_cast<unsigned long>(pid)) {
            window = e.xmap.window;
            map_ms = Ms_Since(start);
        }
    }

    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    const Time key_time = Server_Time(d, own, stamp);
    XTestFakeKeyEvent(d, key, True, 0);
    XTestFakeKeyEvent(d, key, False, 0);
    XFlush(d);

    double ready_ms = 0;
    while (ready_ms == 0) {
        XEvent e;
        if (!Next_Event(d, e, start, Give_Up_Ms)) return Fail(pid, "the key was not taken");
        if (e.type != PropertyNotify || e.xproperty.window != window || e.xproperty.atom != user_time) continue;
        unsigned long taken = 0;
        if (Card32_Property(d, window, user_time, taken) && taken >= key_time) ready_ms = Ms_Since(start);
    }

    const int settle_left = Settle_Ms - static_cast<int>(Ms_Since(start) - ready_ms);
    if (settle_left > 0) usleep(static_cast<useconds_t>(settle_left) * 1000U);
    const long hwm = Status_Kib(pid, "VmHWM");
    const long rss = Status_Kib(pid, "VmRSS");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XDestroyWindow(d, own);
    XCloseDisplay(d);
    if (hwm < 0) return Fail(0, "the program ended before its memory was read");
    std::printf("%.1f %.1f %ld %ld\n", map_ms, ready_ms, hwm, rss);
    return 0;
}
