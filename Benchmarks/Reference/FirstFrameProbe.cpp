// Starts a program and watches the X display until a pixel of the given colour shows anywhere on
// it, as a person would see the first prompt appear; then prints the milliseconds from the start
// to that frame and the program's resident memory at that moment, and ends the program.
//
//   FirstFrameProbe RRGGBB program [arguments...]
//   prints "<milliseconds> <resident KiB>", or exits 1 when nothing shows within 30 s

#include "ScreenColour.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RRGGBB program [arguments...]\n", argv[0]);
        return 2;
    }
    const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const auto screen = lumvane::probes::wholeScreen(display);

    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    // The marker is several cells wide: every other column finds it.
    while (!lumvane::probes::findColour(display, screen, colour, 2)) {
        if (::waitpid(child, &status, WNOHANG) == child || Clock::now() - started > std::chrono::seconds(30)) {
            std::fprintf(stderr, "%s: the colour never showed\n", argv[2]);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    const long resident = residentKiB(child);
    std::printf("%.1f %ld\n", elapsed, resident);
    std::fflush(stdout);
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    XCloseDisplay(display);
    return 0;
}
