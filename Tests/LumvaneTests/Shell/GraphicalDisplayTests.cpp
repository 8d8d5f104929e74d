// The program itself, started without a display it can open.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace lumvane {
namespace {

struct Outcome {
    std::string output;
    int status = -1;
};

// The program is a GTK program: like the window tests, it is not leak-checked, since the toolkit's
// font caches live until exit; a sanitizer's report would otherwise be part of what it prints.
Outcome runLumvane(const std::string& environment) {
    const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" env -u DISPLAY -u WAYLAND_DISPLAY "
        + environment + " '" LUMVANE_EXECUTABLE "' 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    std::array<char, 512> buffer{};
    while (const std::size_t size = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), size);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(GraphicalDisplayTests, WithoutADisplayTheProgramSaysSoInOneLineAndFails) {
    struct Case {
        std::string environment;
        std::string line;
    };
    const Case cases[] = {
        {"", "Lumvane needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"DISPLAY=", "Lumvane needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"DISPLAY=:4242", "Lumvane needs a graphical display: cannot open :4242\n"},
        {"WAYLAND_DISPLAY=lumvane-none-0 GDK_BACKEND=wayland", "Lumvane needs a graphical display: cannot open lumvane-none-0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const auto outcome = runLumvane(c.environment);
        EXPECT_EQ(outcome.output, c.line);
        EXPECT_EQ(outcome.status, 1);
    }
}

} // namespace
} // namespace lumvane
