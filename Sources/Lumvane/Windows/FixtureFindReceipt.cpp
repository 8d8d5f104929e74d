/*
 * Measures the find bar, the pane strip, the terminal and the pane around it, and appends the
 * result as one JSON line to a file of this process. write first asks memory(), whose one-time
 * initialiser applies the wanted rule and opens the file; a negative descriptor there ends each
 * call at once. Otherwise content gathers the step through the helpers of the unnamed namespace,
 * with its rectangles in the coordinates of the window's child. write then drops a "layout" step
 * that equals the session's last one, numbers and times the others and hands them to append.
 */
#include "Lumvane/Windows/FixtureFindReceipt.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <gtk/gtk.h>

// The X11 backend's window id, declared here: its header brings Xlib's macros, which break the
// C++ headers around them.
extern "C" unsigned long gdk_x11_surface_get_xid(GdkSurface* surface);

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/PaneStripView.h"
#include "Lumvane/Windows/TerminalFindBar.h"
#include "LumvaneCore/State/InformationList.h"

namespace lumvane {

namespace {

constexpr std::string_view programIdentifier = "app.lumvane.Lumvane";

using json = nlohmann::json;

struct Memory {
    // Stays -1 both when receipts are not wanted and when the file could not be opened, so a
    // failed open turns writing off for the whole run.
    int descriptor = -1;
    std::unordered_map<std::string, std::string> geometry; // the last "layout" line of each session
    std::uint64_t sequence = 0;
};

Memory& memory() {
    // A function-local static runs its initialiser once, at the first call, so a later change of
    // the environment variable has no effect.
    static Memory decided = [] {
        Memory made;
        if (FixtureFindReceipt::wanted(InformationList::bundleIdentifier(InformationList::main()),
                                       std::getenv(std::string(FixtureFindReceipt::variable).c_str())))
            made.descriptor = FixtureFindReceipt::open(FixtureFindReceipt::path());
        return made;
    }();
    return decided;
}

// Seconds on the steady clock, whose zero point is arbitrary: only the difference between two
// lines means something, and it does not jump when the wall clock is set.
double uptime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

json rectangle(const Rect& rect) { return json::array({rect.x, rect.y, rect.width, rect.height}); }

// Moves only the origin and keeps the size, which holds as long as no scaling lies between the two
// widgets. With from's corner at (200, 50) in to, {10, 5, 100, 40} becomes {210, 55, 100, 40}.
// Without a common ancestor GTK cannot convert the point and the result is the zero rectangle.
Rect converted(const Gtk::Widget& from, const Gtk::Widget& to, Rect rect) {
    graphene_rect_t in = GRAPHENE_RECT_INIT(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                            static_cast<float>(rect.width), static_cast<float>(rect.height));
    graphene_point_t origin = GRAPHENE_POINT_INIT(0, 0);
    graphene_point_t moved;
    if (!gtk_widget_compute_point(const_cast<GtkWidget*>(from.gobj()), const_cast<GtkWidget*>(to.gobj()), &origin, &moved))
        return {};
    return {in.origin.x + moved.x, in.origin.y + moved.y, in.size.width, in.size.height};
}

// {0, 0, 100, 50} and {60, 20, 100, 100} give {60, 20, 40, 30}. Rectangles that only touch have no
// area in common and give the zero rectangle, never a negative size.
Rect intersection(const Rect& a, const Rect& b) {
    const double x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    return right > x && bottom > y ? Rect{x, y, right - x, bottom - y} : Rect{};
}

Rect bounds(const Gtk::Widget& widget) {
    return {0, 0, static_cast<double>(widget.get_width()), static_cast<double>(widget.get_height())};
}

// The part of the widget its ancestors up to the content leave in sight, in the content's points.
Rect visible(const Gtk::Widget& widget, const Gtk::Widget& content) {
    // Starts from the widget's whole frame and cuts it by one ancestor at a time; the content
    // itself is left out of the loop because its bounds need no conversion.
    Rect shown = converted(widget, content, bounds(widget));
    for (const Gtk::Widget* above = widget.get_parent(); above != nullptr && above != &content; above = above->get_parent())
        shown = intersection(shown, converted(*above, content, bounds(*above)));
    return intersection(shown, bounds(content));
}

// is_visible also looks at the ancestors, so "hidden" is true for a shown widget inside a hidden
// parent.
json view(const Gtk::Widget& widget, const Gtk::Widget& content, const Gtk::Root* window) {
    return {{"attached", widget.get_root() == window},
            {"frame", rectangle(converted(widget, content, bounds(widget)))},
            {"hidden", !widget.is_visible()},
            {"visible", rectangle(visible(widget, content))}};
}

// GTK's ancestor test does not count a widget as its own ancestor, hence the separate comparison.
bool within(const Gtk::Widget* widget, const Gtk::Widget& ancestor) {
    return widget != nullptr && (widget == &ancestor || widget->is_ancestor(const_cast<Gtk::Widget&>(ancestor)));
}

// The order of the tests matters: the field is named before the bar is asked, so that a focus in
// the field is not reported as a button. Descendants count, since the focus can rest on a child
// inside the terminal or the field.
std::string responder(const Gtk::Widget* focus, const Gtk::Widget& terminal, TerminalFindBar& bar) {
    if (focus == nullptr)
        return "none";
    if (within(focus, terminal))
        return "terminal";
    if (within(focus, bar.field()))
        return "findField";
    return bar.owns(focus) ? "findButton" : "other";
}

// The X11 type is looked up by name and is 0 when that backend never registered it. The window id
// may be asked only of an X11 surface, so a window without a surface, or on another backend,
// reports -1.
long windowNumber(const Gtk::Window& window) {
    const auto surface = const_cast<Gtk::Window&>(window).get_surface();
    const GType x11 = g_type_from_name("GdkX11Surface");
    if (!surface || x11 == 0 || !G_TYPE_CHECK_INSTANCE_TYPE(surface->gobj(), x11))
        return -1;
    return static_cast<long>(gdk_x11_surface_get_xid(surface->gobj()));
}

// The address tells whether two lines speak of the same live object; it says nothing across runs.
std::string identity(const void* view) {
    std::ostringstream text;
    text << view;
    return text.str();
}

} // namespace

// An empty identifier compares unequal to the string, so it is refused like a wrong one. The value
// must be exactly "1"; "true" or "01" do not count.
bool FixtureFindReceipt::wanted(const std::optional<std::string>& identifier, const char* value) {
    return identifier == std::string(programIdentifier) + std::string(fixtureSuffix) && value != nullptr &&
           std::string_view(value) == "1";
}

std::string FixtureFindReceipt::path() {
    return "/tmp/lumvane-find-receipts-" + std::to_string(::getpid()) + ".jsonl";
}

int FixtureFindReceipt::open(const std::string& path) {
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        diagnostic();
    return descriptor;
}

// A write may take only part of the line: if 60 of 100 bytes go out, the next call starts at
// offset 60 with the other 40. An interrupted call is repeated, while a result of 0 counts as
// failure, since repeating it could loop forever.
bool FixtureFindReceipt::append(int descriptor, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(descriptor, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

void FixtureFindReceipt::diagnostic() {
    static_cast<void>(append(STDERR_FILENO, std::string(diagnosticLine)));
}

// The first call may create the file, as it runs the same initialiser as write.
bool FixtureFindReceipt::enabled() { return memory().descriptor >= 0; }

json FixtureFindReceipt::content(std::string_view phase, const JoinedPaneView& host, const TerminalSession& session,
                                 const PaneStripView& strip, TerminalFindBar& bar,
                                 const std::optional<TerminalFind>& state) {
    // The host must stand in a window that has a child, and the session must have a terminal,
    // since all three are dereferenced; write checks the window and its child beforehand.
    const auto* window = dynamic_cast<const Gtk::Window*>(host.get_root());
    const Gtk::Widget& content = *window->get_child();
    const auto& terminal = *session.terminal();
    const auto lines = terminal.bufferLines();
    // Both stay zero rectangles while the host has no applied frames or its frames do not include
    // the session. The frames are in the host's own coordinates, hence the conversion.
    Rect paneFrame, paneVisible;
    if (host.frames()) {
        const auto pane = host.frames()->panes().find(session.session.id);
        if (pane != host.frames()->panes().end()) {
            paneFrame = converted(host, content, pane->second);
            paneVisible = intersection(paneFrame, visible(host, content));
        }
    }
    // The library keeps object keys sorted, so equal states serialise to equal text, on which the
    // comparison in write depends. Without a find state the status reads "closed" and both
    // generations 0; without buffer lines their count and base are null.
    return {
        {"activeBuffer", terminal.alternateScreen() ? "alternate" : "primary"},
        {"backingScale", window->get_scale_factor()},
        {"bar", view(bar, content, window)},
        {"bufferCountObservation", lines ? "pinnedInternalMirror" : "unavailable"},
        {"bufferLineCount", lines ? json(lines->count) : json(nullptr)},
        {"close", view(bar.close(), content, window)},
        {"columns", terminal.columns()},
        {"coordinateSpace", "windowContentPoints"},
        {"coordinateSpaceFlipped", true},
        {"field", view(bar.field(), content, window)},
        {"findHostGeneration", host.findGeneration()},
        {"findStatus", state ? std::string(rawValue(state->status())) : "closed"},
        {"fixtureId", std::string(programIdentifier) + std::string(fixtureSuffix)},
        {"hostGeneration", host.generation()},
        {"hostKind", host.ownWindow ? "detached" : "main"},
        {"next", view(bar.next(), content, window)},
        {"pane", {{"frame", rectangle(paneFrame)}, {"visible", rectangle(paneVisible)}}},
        {"phase", phase},
        {"previous", view(bar.previous(), content, window)},
        {"queryGeneration", state ? state->queryGeneration() : 0},
        {"queryPresent", state && !state->query().empty()},
        {"responder", responder(window->get_focus(), terminal, bar)},
        {"resultGeneration", state ? state->resultGeneration() : 0},
        {"rows", terminal.rows()},
        {"schemaVersion", 1},
        // The engine tells a selection's text, not its bounds.
        {"selectionEnd", json::array({0, 0})},
        {"selectionStart", json::array({0, 0})},
        {"session", session.session.id.uuidString()},
        {"sessionStopped", session.session.isStopped},
        {"startGeneration", terminal.startGeneration()},
        {"status", view(bar.status(), content, window)},
        {"strip", view(strip, content, window)},
        {"terminal", view(terminal, content, window)},
        {"terminalIdentity", identity(&terminal)},
        {"terminalProcessReportedRunning", terminal.isRunning()},
        {"window", windowNumber(*window)},
        {"yBase", lines ? json(lines->screenBase) : json(nullptr)},
        {"yDisp", terminal.firstVisibleLine()},
    };
}

void FixtureFindReceipt::write(std::string_view phase, const JoinedPaneView& host, const TerminalSession& session,
                               const PaneStripView& strip, TerminalFindBar& bar,
                               const std::optional<TerminalFind>& state, std::optional<double> duration) {
    Memory& kept = memory();
    if (kept.descriptor < 0)
        return;
    const auto* window = dynamic_cast<const Gtk::Window*>(host.get_root());
    if (window == nullptr || window->get_child() == nullptr)
        return;
    json line = content(phase, host, session, strip, bar, state);
    // Compared before sequence, uptime and duration are added, as those differ from step to step
    // and no two lines would ever be equal. The last text is kept per session, so alternating
    // sessions do not hide each other's repeats.
    if (phase == "layout") {
        std::string serialised = line.dump();
        std::string& last = kept.geometry[session.session.id.uuidString()];
        if (serialised == last)
            return;
        last = std::move(serialised);
    }
    // Counted only for steps that get this far: a dropped repeat leaves no gap, a line that then
    // fails to be written does.
    line["sequence"] = ++kept.sequence;
    line["uptime"] = uptime();
    if (duration)
        line["adapterDurationMs"] = *duration;
    std::string text;
    try {
        text = line.dump() + "\n";
    } catch (const json::exception&) {
        diagnostic();
        return;
    }
    if (!append(kept.descriptor, text))
        diagnostic();
}

} // namespace lumvane
