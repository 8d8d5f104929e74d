// One run of Benchmarks/Engine/engine-throughput.sh: shows a window with one terminal, has `cat` write
// a payload file into it, and prints how long it took until the payload's last line was on the
// screen, and the process's peak memory. "ours" runs the payload through Lumvane's terminal view
// (our pseudo-terminal, our reading and feeding); "session" through a terminal session's view,
// whose intake hears every chunk; "vte" through the emulator's own spawn path; "pty" only drains
// our pseudo-terminal without feeding the emulator, the floor both paths share.
//
//   EngineThroughput ours|session|vte|pty PAYLOAD

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/resource.h>

#include <gtkmm/application.h>
#include <gtkmm/window.h>
#include <vte/vte.h>

#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Model/TerminalSession.h"
#include "LumvaneCore/Panes/PaneScrollback.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string lastLine(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line, last;
    while (std::getline(file, line))
        if (!line.empty())
            last = line;
    return last;
}

// The screen text without its trailing blank rows and spaces.
bool endsWith(std::string text, const std::string& tail) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Run {
    std::string mode;
    std::string payload;
    std::string sentinel;
    Clock::time_point began;
    bool done = false;
};

void finish(Run& run, Gtk::Window& window) {
    if (run.done)
        return;
    run.done = true;
    const double seconds = std::chrono::duration<double>(Clock::now() - run.began).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "seconds=" << seconds << " peak_kib=" << usage.ru_maxrss << std::endl;
    window.close();
}

// A view that only reads what the program writes: its time is the pseudo-terminal's alone.
class DrainView : public lumvane::TerminalView {
protected:
    void received(std::string_view) override {}
};

class BenchWindow : public Gtk::Window {
public:
    explicit BenchWindow(Run& run) : run_(run) {
        set_default_size(820, 520);
        if (run.mode == "ours")
            setUpOurs(view_);
        else if (run.mode == "session")
            setUpSession();
        else if (run.mode == "pty")
            setUpDrain();
        else
            setUpTheirs();
    }

private:
    void setUpOurs(lumvane::TerminalView& view) {
        set_child(view);
        view.setFont(std::string("DejaVu Sans Mono"), 11);
        view.onFed = [this, &view, fed = view.onFed] {
            if (fed)
                fed();
            if (endsWith(view.screenText(), run_.sentinel))
                finish(run_, *this);
        };
        signal_map().connect([this, &view] {
            run_.began = Clock::now();
            if (const auto refused = view.start({"/bin/cat", {run_.payload}, {"TERM=xterm-256color"}, std::nullopt})) {
                std::cerr << *refused << "\n";
                close();
            }
        });
        // The last line may only reach the screen after the last chunk was fed.
        g_signal_connect(firstVte(view), "contents-changed", G_CALLBACK(+[](VteTerminal* terminal, gpointer self) {
                             auto* window = static_cast<BenchWindow*>(self);
                             window->check(terminal);
                         }),
                         this);
    }

    // The session's own launch runs a login shell; the payload's cat is started on its view
    // directly, so that only the intake is added to our path.
    void setUpSession() {
        session_ = std::make_unique<lumvane::TerminalSession>(
            lumvane::Session(lumvane::Uuid::random(), lumvane::SessionKind::terminal, "/"), false);
        setUpOurs(*session_->terminal());
    }

    void setUpDrain() {
        set_child(drain_);
        drain_.onProcessEnded = [this](std::optional<int>) { finish(run_, *this); };
        signal_map().connect([this] {
            run_.began = Clock::now();
            if (drain_.start({"/bin/cat", {run_.payload}, {"TERM=xterm-256color"}, std::nullopt}))
                close();
        });
    }

    void setUpTheirs() {
        GtkWidget* terminal = vte_terminal_new();
        auto* vte = VTE_TERMINAL(terminal);
        vte_terminal_set_scrollback_lines(vte, lumvane::PaneScrollback::lines);
        vte_terminal_set_audible_bell(vte, FALSE);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Mono 11");
        vte_terminal_set_font(vte, font);
        pango_font_description_free(font);
        gtk_window_set_child(gobj(), terminal);
        g_signal_connect(terminal, "contents-changed", G_CALLBACK(+[](VteTerminal* terminal, gpointer self) {
                             static_cast<BenchWindow*>(self)->check(terminal);
                         }),
                         this);
        signal_map().connect([this, vte] {
            run_.began = Clock::now();
            const char* argv[] = {"/bin/cat", run_.payload.c_str(), nullptr};
            const char* envv[] = {"TERM=xterm-256color", nullptr};
            vte_terminal_spawn_async(vte, VTE_PTY_DEFAULT, nullptr, const_cast<char**>(argv),
                                     const_cast<char**>(envv), G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, -1,
                                     nullptr, nullptr, nullptr);
        });
    }

    static GtkWidget* firstVte(lumvane::TerminalView& view) {
        for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(view.gobj())); child != nullptr;
             child = gtk_widget_get_next_sibling(child))
            if (VTE_IS_TERMINAL(child))
                return child;
        return nullptr;
    }

    void check(VteTerminal* terminal) {
        if (run_.done)
            return;
        char* text = vte_terminal_get_text(terminal, nullptr, nullptr, nullptr);
        const bool complete = text != nullptr && endsWith(text, run_.sentinel);
        g_free(text);
        if (complete)
            finish(run_, *this);
    }

    Run& run_;
    lumvane::TerminalView view_;
    std::unique_ptr<lumvane::TerminalSession> session_;
    DrainView drain_;
};

} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "ours" && mode != "session" && mode != "vte" && mode != "pty") {
        std::cerr << "usage: EngineThroughput ours|session|vte|pty PAYLOAD\n";
        return 2;
    }
    Run run{argv[1], argv[2], lastLine(argv[2]), {}, false};
    if (run.sentinel.empty()) {
        std::cerr << "the payload has no line\n";
        return 2;
    }
    auto application = Gtk::Application::create("app.lumvane.EngineThroughput", Gio::Application::Flags::NON_UNIQUE);
    int fakeArgc = 1;
    const int status = application->make_window_and_run<BenchWindow>(fakeArgc, argv, run);
    return run.done ? status : 1;
}
