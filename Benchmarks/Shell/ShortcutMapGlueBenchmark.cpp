// The shortcut map's half-second beat in the running program, shown over the main window: what
// the content is made of read afresh for the place it was shown for (every command's answer, the
// key caps) and its comparison with what the drawn content was made of. The program runs in this process in a temporary home;
// needs a display and xdotool (run under xvfb-run), which gives the main window the keyboard.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glibmm/main.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

// Turns the main loop until the condition holds, at most about ten seconds.
bool spinUntil(const std::function<bool()>& done) {
    const gint64 until = g_get_monotonic_time() + 10'000'000;
    while (!done() && g_get_monotonic_time() < until)
        g_main_context_iteration(nullptr, FALSE);
    return done();
}

void useTemporaryHome() {
    std::string pattern = (fs::temp_directory_path() / "lumvane-map-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
}

void measure(AppDelegate& delegate) {
    MainWindow& window = *delegate.window();
    if (!spinUntil([&] { return window.get_width() > 0; }))
        return;
    Glib::spawn_command_line_sync("xdotool mousemove 200 200 click 1");
    if (!spinUntil([&] { return window.is_active(); }))
        return;
    ShortcutMapGlue& map = *delegate.shortcutMap();
    map.showTheMap(true);
    if (!spinUntil([&] { return map.help().card().get_width() > 0; }))
        return;
    benchmark::RegisterBenchmark("BM_UnchangedBeat", [&map](benchmark::State& state) {
        const long builds = map.help().builds();
        for (auto _ : state)
            map.refresh();
        if (map.help().builds() != builds)
            state.SkipWithError("an unchanged beat built the card");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
}

} // namespace
} // namespace lumvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    lumvane::useTemporaryHome();
    auto application = Gtk::Application::create("app.lumvane.Lumvane.fixture", Gio::Application::Flags::NON_UNIQUE);
    lumvane::AppDelegate delegate(application);
    application->signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            lumvane::measure(delegate);
            application->quit();
        });
    });
    const int status = delegate.run(0, nullptr);
    benchmark::Shutdown();
    return status;
}
