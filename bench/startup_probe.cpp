// Starts a program and times it from outside, the way a user waits for it:
// from just before exec to the moment the X server maps its first top-level
// window. It then lets the program run on for a while (first frames, splash)
// and ends it, and reads its peak resident memory from the kernel.
//
//   startup_probe <settle ms> <program> [arguments...]
//
// Prints one line: "<milliseconds to mapped> <peak RSS in kB> <CPU milliseconds
// to mapped>". The CPU time, of all the program's threads, tells the program's
// own work from waiting for a busy machine. Needs DISPLAY.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Connection
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(c); }
};

// Waits up to `timeout` for a MapNotify of a child of the root window.
bool waitForMap(xcb_connection_t *c, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{
            xcb_poll_for_event(c), &std::free}) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(&fd, 1, static_cast<int>(left.count()) + 1);
    }
    return false;
}

// CPU time the process's threads have run so far, from the scheduler's counts.
double cpuMilliseconds(pid_t pid)
{
    std::error_code error;
    double ns = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double running = 0;
        if (schedstat >> running)
            ns += running;
    }
    return ns / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe <settle ms> <program> [arguments...]\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);

    Connection x;
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the mask is in force before the program starts.
    if (xcb_generic_error_t *error = xcb_request_check(
            x.c,
            xcb_change_window_attributes_checked(x.c, screen->root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "startup_probe: cannot watch the root window\n");
        return 1;
    }

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startup_probe: fork");
        return 1;
    }
    if (child == 0) {
        close(xcb_get_file_descriptor(x.c));
        execvp(argv[2], argv + 2);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    const bool mapped = waitForMap(x.c, std::chrono::seconds(20));
    const auto mappedAt = Clock::now();
    const double cpuMs = cpuMilliseconds(child);
    if (mapped)
        usleep(static_cast<useconds_t>(settleMs) * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!mapped) {
        std::fprintf(stderr, "startup_probe: %s mapped no window\n", argv[2]);
        return 1;
    }
    const double ms = std::chrono::duration<double, std::milli>(mappedAt - start).count();
    std::printf("%.1f %ld %.1f\n", ms, usage.ru_maxrss, cpuMs);
    return 0;
}
