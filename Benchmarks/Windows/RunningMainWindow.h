#pragma once

// A main window over a home of its own with real sessions, for the benchmarks that run the
// program's windows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <unistd.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"

namespace lumvane::benchmarks {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

inline bool startGtk(benchmark::State& state) {
    static const bool started = [] {
        if (!gtk_init_check())
            return false;
        Gtk::init_gtkmm_internals();
        return true;
    }();
    if (!started)
        state.SkipWithError("no display");
    return started;
}

template <typename Done>
bool spinUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

inline void spinFor(std::chrono::milliseconds span) {
    spinUntil([] { return false; }, span);
}

// A home of its own with `count` plain terminal sessions in ten projects, the first current.
class Home {
public:
    explicit Home(int count, const std::string& shell = "#!/bin/sh\nexec sleep 600\n") {
        root_ = fs::temp_directory_path() / ("lumvane-bench-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::create_directories(root_ / "home");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        std::ofstream(root_ / "shell") << shell;
        fs::permissions(root_ / "shell", fs::perms::owner_all);
        setenv("SHELL", (root_ / "shell").c_str(), 1);
        if (count == 0)
            return;
        ProjectStore projects(ProjectStore::defaultPath());
        std::vector<std::string> folders;
        for (int project = 0; project < 10; ++project) {
            const auto folder = root_ / "home" / ("project-" + std::to_string(project));
            fs::create_directories(folder);
            static_cast<void>(projects.add(folder.string(), Project::Icon::folder, Project::Colour::graphite));
            folders.push_back(folder.string());
        }
        static_cast<void>(projects.writeIfNeeded());
        std::vector<Session> sessions;
        for (int index = 0; index < count; ++index)
            sessions.emplace_back(Uuid::random(), SessionKind::terminal, folders[index % folders.size()]);
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, sessions.front().id, {});
        static_cast<void>(store.writeIfNeeded());
    }
    ~Home() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    static inline int next_ = 0;
    fs::path root_;
};

struct Launched {
    std::unique_ptr<AppModel> model;
    Glib::RefPtr<Gio::SimpleActionGroup> actions = Gio::SimpleActionGroup::create();
    std::unique_ptr<MenuBar> menuBar = std::make_unique<MenuBar>(*actions);
    std::unique_ptr<MainWindow> window;

    ~Launched() {
        if (window)
            window->destroy();
        window.reset();
        if (model)
            model->endAll();
    }
    // The model restores, the window shows the current session and its panes settle once. With
    // nothing to restore the program makes one session at home and starts it once the window
    // shows, so an empty start also starts one shell, as a restored start starts the shown one.
    void launch() {
        model = std::make_unique<AppModel>();
        const auto first =
            model->sessions().empty()
                ? model->newSession(getenv("HOME"), SessionKind::terminal, std::nullopt, std::nullopt)
                : nullptr;
        window = MainWindow::make(*model, model->current(), *menuBar);
        window->present();
        if (first)
            first->start(std::nullopt, ProcessEnvironment::own());
        spinUntil([&] { return window->pane().roomGeometry().current().has_value(); });
    }
    int started() const {
        return static_cast<int>(std::count_if(model->sessions().begin(), model->sessions().end(),
                                              [](const auto& session) { return session->tenure().started.has_value(); }));
    }
};

} // namespace lumvane::benchmarks
