#include "Lumvane/Engine/TerminalView.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <giomm/appinfo.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/progressbar.h>
#include <glib-unix.h>
#include <vte/vte.h>

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

#include "LumvaneCore/Commands/InputOwnership.h"
#include "LumvaneCore/Panes/PaneScrollback.h"
#include "LumvaneCore/ProgramOutput/TerminalLink.h"
#include "LumvaneCore/Foundation/Utf8.h"
#include "Lumvane/Engine/FeedBudget.h"
#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/Engine/HostName.h"
#include "Lumvane/Engine/LocalProcess.h"
#include "Lumvane/Engine/MouseReport.h"
#include "Lumvane/Engine/OutputTurns.h"
#include "Lumvane/Engine/PtyReader.h"
#include "Lumvane/Engine/SearchPattern.h"
#include "Lumvane/Engine/WriteQueue.h"
#include "Lumvane/Shell/EventModifiers.h"
#include "Lumvane/Shell/FrameCoalescer.h"
#include "Lumvane/Shell/KeyboardLabels.h"

namespace lumvane {

namespace {

// Addresses worth a Ctrl+click in plain text; OSC 8 hyperlinks need no pattern.
constexpr const char* addressPattern =
    R"((?:https?|ftp|file)://[^\s<>"'`()\[\]{}]*[^\s<>"'`()\[\]{}.,;:!?])";

// The address pattern, compiled once for every terminal: each holds a reference of its own, and a
// restored start makes a terminal per session. None when the engine refuses it.
VteRegex* linkPattern() {
    static VteRegex* const compiled = [] {
        GError* error = nullptr;
        VteRegex* regex = vte_regex_new_for_match(addressPattern, -1,
                                                  VTE_REGEX_FLAGS_DEFAULT | PCRE2_MULTILINE | PCRE2_CASELESS, &error);
        if (regex == nullptr) {
            g_warning("link pattern refused: %s", error->message);
            g_error_free(error);
        }
        return regex;
    }();
    return compiled;
}

// When the emulator gives no sign of catching up (output that changes nothing on screen), reading
// starts again after this long anyway.
constexpr guint resumeFallbackMilliseconds = 100;

// A window resize holds the reading back until the terminal has its new grid (the panes settle a
// new size after 0.1 s of quiet), or after this long when no new grid comes of it.
constexpr guint resizeFallbackMilliseconds = 300;

// The sixteen ANSI colours: normal, then bright. Readable on the dark pane fill (blue especially,
// which the emulator's default draws too dark to read there).
constexpr std::uint32_t ansiColours[16] = {
    0x1E1E24, 0xE0555A, 0x5DBB63, 0xD9B450, 0x5C8DF6, 0xC46FD8, 0x4FB8C8, 0xC8C8CC,
    0x6C6C74, 0xFF7A7E, 0x7EDC84, 0xF2D06E, 0x86AAFF, 0xDD92EE, 0x74D6E4, 0xFFFFFF,
};

std::optional<int> exitCode(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return std::nullopt;
}

GdkRGBA rgba(const SurfaceColour& colour) {
    return GdkRGBA{static_cast<float>(colour.red), static_cast<float>(colour.green), static_cast<float>(colour.blue),
                   static_cast<float>(colour.alpha)};
}

std::string taken(char* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

unsigned short gridSide(long value) { return static_cast<unsigned short>(std::clamp(value, 1L, 65535L)); }

} // namespace

struct TerminalView::Engine {
    explicit Engine(TerminalView& owner);
    ~Engine();

    VteTerminal* terminal() const { return VTE_TERMINAL(widget); }

    bool readOutput();
    std::size_t takeOutput(std::size_t most);
    void waitForTurn();
    std::size_t takeTurn(std::size_t most);
    void shown();
    void hidden();
    void pauseReading();
    void resumeReading();
    void stopReading();
    void stopWatching();
    void caughtUp();
    void watchSurface();
    void unwatchSurface();
    void windowResized();
    void resizeReached();
    void endWhenDrained();
    void childExited(int waitStatus);
    void write(std::string_view bytes, WriteQueue::Origin origin = WriteQueue::Origin::input);
    void committed(std::string_view bytes);
    void keepSgrMouseReports();
    void watchInputEvents();
    void flushWrites();
    void flushRepliesSoon();
    void syncGrid();
    void setProgress(const TerminalProgress& progress);
    void showProgress();
    void installLinks();

    TerminalView& view;
    GtkWidget* widget;
    Gtk::ProgressBar progressBar;
    TerminalProgress progress;
    // A program may report progress millions of times a second: the bar shows the latest once per frame.
    FrameCoalescer progressShown;
    LocalProcess process;
    std::unique_ptr<PtyReader> reader; // after the process: it stops before the master closes
    EscapeExtractor extractor;
    WriteQueue writes;
    FeedBudget budget;
    // The main-loop source that delivers the display's events: what the emulator commits while it
    // runs answers the user; anything else it commits answers the program.
    GSource* inputSource = nullptr;
    bool droppedReplies = false;
    unsigned appliedMouseChanges = 0;
    guint readSource = 0;
    guint writeSource = 0;
    guint replySource = 0;
    guint resumeTimer = 0;
    guint pulseTimer = 0;
    guint restSource = 0;
    guint resizeTimer = 0;
    bool windowResizing = false;
    GdkSurface* watchedSurface = nullptr;
    TerminalView::Size surfaceSize; // the watched surface's size last seen, none before its first
    bool hungUp = true;
    std::optional<std::optional<int>> pendingEnd;
    int pendingStatus = 0;
    std::optional<int> endingStatus;
    int appliedColumns = 0;
    int appliedRows = 0;
    std::string searchText;
    bool searchCase = false;
    // Expires with the engine: a callback into the owner may destroy the view.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

TerminalView::Engine::Engine(TerminalView& owner)
    : view(owner), widget(vte_terminal_new()), progressShown(owner, [this] { showProgress(); }),
      extractor([this](std::string_view reply) { write(reply, WriteQueue::Origin::reply); }) {
    auto* vte = terminal();
    vte_terminal_set_scrollback_lines(vte, PaneScrollback::lines);
    vte_terminal_set_audible_bell(vte, FALSE);
    vte_terminal_set_scroll_on_output(vte, FALSE);
    vte_terminal_set_scroll_on_keystroke(vte, TRUE);
    vte_terminal_set_allow_hyperlink(vte, TRUE);
    vte_terminal_search_set_wrap_around(vte, TRUE);
    installLinks();
    watchInputEvents();

    g_signal_connect(widget, "commit", G_CALLBACK(+[](VteTerminal*, const char* text, guint size, gpointer self) {
                         static_cast<Engine*>(self)->committed(std::string_view(text, size));
                     }),
                     this);
    g_signal_connect(widget, "contents-changed",
                     G_CALLBACK(+[](VteTerminal*, gpointer self) { static_cast<Engine*>(self)->caughtUp(); }), this);
    g_signal_connect(widget, "map", G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Engine*>(self)->shown(); }),
                     this);
    g_signal_connect(widget, "realize",
                     G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Engine*>(self)->watchSurface(); }), this);
    g_signal_connect(widget, "unrealize",
                     G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Engine*>(self)->unwatchSurface(); }), this);
    g_signal_connect(widget, "unmap",
                     G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<Engine*>(self)->hidden(); }), this);
    g_signal_connect(widget, "char-size-changed", G_CALLBACK(+[](VteTerminal*, guint, guint, gpointer self) {
                         static_cast<Engine*>(self)->view.queue_resize();
                     }),
                     this);

    extractor.onTitle = [this](std::string_view title) {
        if (view.onTitle)
            view.onTitle(Utf8::isValid(title) ? std::string(title) : std::string());
    };
    extractor.onCurrentFolder = [this](std::string_view uri) {
        if (!view.onCurrentFolder)
            return;
        if (auto folder = TerminalLink::localPath(uri, hostName()))
            view.onCurrentFolder(*folder);
    };
    extractor.onReset = [this] {
        if (view.onReset)
            view.onReset();
    };
    extractor.onPromptMark = [this](char mark) {
        if (view.onPromptMark)
            view.onPromptMark(mark);
    };
    process.onExit = [this](int waitStatus) { childExited(waitStatus); };

    progressBar.add_css_class("osd");
    progressBar.set_visible(false);
    progressBar.set_can_target(false);
}

TerminalView::Engine::~Engine() {
    stopWatching();
    reader.reset();
    if (resumeTimer != 0)
        g_source_remove(resumeTimer);
    if (pulseTimer != 0)
        g_source_remove(pulseTimer);
    if (restSource != 0)
        g_source_remove(restSource);
    if (resizeTimer != 0)
        g_source_remove(resizeTimer);
    unwatchSurface();
    g_signal_handlers_disconnect_by_data(widget, this);
}

void TerminalView::Engine::installLinks() {
    VteRegex* regex = linkPattern();
    if (regex == nullptr)
        return;
    const int tag = vte_terminal_match_add_regex(terminal(), regex, 0);
    vte_terminal_match_set_cursor_name(terminal(), tag, "pointer");

    // Ctrl+click opens a link; the click then goes no further (no selection starts).
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    click->signal_pressed().connect([this, gesture = click.get()](int, double x, double y) {
        if ((gesture->get_current_event_state() & Gdk::ModifierType::CONTROL_MASK) != Gdk::ModifierType::CONTROL_MASK)
            return;
        std::string uri = taken(vte_terminal_check_hyperlink_at(terminal(), x, y));
        if (uri.empty()) {
            int matched = -1;
            uri = taken(vte_terminal_check_match_at(terminal(), x, y, &matched));
        }
        if (uri.empty())
            return;
        gesture->set_state(Gtk::EventSequenceState::CLAIMED);
        view.openLink(uri);
    });
    Glib::wrap(widget)->add_controller(click);
}

// One wakeup: a shown terminal takes what the reader has read, up to the wakeup's share, and the
// hidden ones yield to it; one that is not shown waits for its turn. Answers whether the wakeup's
// source stays.
bool TerminalView::Engine::readOutput() {
    if (!gtk_widget_get_mapped(widget)) {
        waitForTurn();
        return false;
    }
    const std::weak_ptr<bool> present = lifetime;
    const guint source = readSource;
    if (takeOutput(FeedBudget::wakeupLimit) > 0)
        OutputTurns::shared().shownBusy();
    return !present.expired() && readSource == source;
}

// Takes up to `most` bytes from the reader and feeds them at once; answers how many. The taps, the
// handlers and the end's callback may restart, end or destroy the view, so nothing of it is
// touched after them unless it is still there.
std::size_t TerminalView::Engine::takeOutput(std::size_t most) {
    const std::weak_ptr<bool> present = lifetime;
    const auto generation = process.generation();
    const auto taken = reader->take(most);
    const std::size_t size = taken.bytes.size();
    if (!taken.bytes.empty())
        view.received(taken.bytes);
    if (present.expired() || process.generation() != generation || !reader)
        return size; // the view is gone, or its process ended or restarted: its reading went with it
    if (taken.hungUp) {
        stopReading();
        hungUp = true;
    } else if (!budget.mayRead()) {
        pauseReading();
    }
    if (pendingEnd && (taken.hungUp || taken.drained))
        endWhenDrained();
    return size;
}

// Reading stops until the turn comes; the turn reads again once it has taken its share.
void TerminalView::Engine::waitForTurn() {
    stopReading();
    OutputTurns::shared().wait(this, [this](std::size_t most) { return takeTurn(most); });
}

std::size_t TerminalView::Engine::takeTurn(std::size_t most) {
    if (!reader)
        return 0;
    const std::weak_ptr<bool> present = lifetime;
    const auto generation = process.generation();
    const std::size_t taken = takeOutput(std::min(most, FeedBudget::wakeupLimit));
    if (!present.expired() && process.generation() == generation && resumeTimer == 0)
        resumeReading();
    return taken;
}

// A terminal shown again reads at once instead of waiting for its turn.
void TerminalView::Engine::shown() {
    if (!OutputTurns::shared().waits(this))
        return;
    OutputTurns::shared().leave(this);
    resumeReading();
}

// A hidden emulator that is still realized keeps a 30 Hz repaint timer running for as long as
// output it cannot draw waits, which for a session never shown again is for ever. Once the
// widget has left the screen it is unrealized: what it is fed then only changes its screen, and
// mapping it again realizes it and draws that at once.
void TerminalView::Engine::hidden() {
    if (restSource != 0)
        return;
    restSource = g_idle_add(+[](gpointer self) -> gboolean {
        auto* engine = static_cast<Engine*>(self);
        engine->restSource = 0;
        if (!gtk_widget_get_mapped(engine->widget) && gtk_widget_get_realized(engine->widget))
            gtk_widget_unrealize(engine->widget);
        return G_SOURCE_REMOVE;
    }, this);
}

void TerminalView::Engine::pauseReading() {
    stopReading();
    if (resumeTimer == 0)
        resumeTimer = g_timeout_add(resumeFallbackMilliseconds, +[](gpointer self) -> gboolean {
            auto* engine = static_cast<Engine*>(self);
            engine->resumeTimer = 0;
            engine->caughtUp();
            return G_SOURCE_REMOVE;
        }, this);
}

void TerminalView::Engine::resumeReading() {
    if (readSource != 0 || hungUp || !reader || windowResizing)
        return;
    readSource = g_unix_fd_add_full(OutputTurns::priority, reader->notifier(), G_IO_IN,
                                    +[](gint, GIOCondition, gpointer self) -> gboolean {
                                        return static_cast<Engine*>(self)->readOutput() ? G_SOURCE_CONTINUE
                                                                                        : G_SOURCE_REMOVE;
                                    },
                                    this, nullptr);
}

// The emulator works through output in runs of up to a tenth of a second, one after another while
// it holds more, and nothing else on the main loop runs meanwhile: the settling of a new window
// size, the new grid and the program's SIGWINCH waited behind as many runs as output had been
// fed. While the window's size is changing no more output is taken, so the emulator works through
// what it holds during the panes' quiet and the settle finds the loop free.
void TerminalView::Engine::watchSurface() {
    unwatchSurface();
    GtkNative* native = gtk_widget_get_native(widget);
    watchedSurface = native != nullptr ? gtk_native_get_surface(native) : nullptr;
    if (watchedSurface == nullptr)
        return;
    g_object_ref(watchedSurface);
    surfaceSize = {gdk_surface_get_width(watchedSurface), gdk_surface_get_height(watchedSurface)};
    for (const char* side : {"notify::width", "notify::height"})
        g_signal_connect_swapped(watchedSurface, side, G_CALLBACK(+[](gpointer self) {
                                     static_cast<Engine*>(self)->windowResized();
                                 }),
                                 this);
}

void TerminalView::Engine::unwatchSurface() {
    if (watchedSurface == nullptr)
        return;
    g_signal_handlers_disconnect_by_data(watchedSurface, this);
    g_object_unref(watchedSurface);
    watchedSurface = nullptr;
    resizeReached();
}

// A surface's first size is no resize: the terminal's first grid comes of it as usual.
void TerminalView::Engine::windowResized() {
    const TerminalView::Size was = surfaceSize;
    surfaceSize = {gdk_surface_get_width(watchedSurface), gdk_surface_get_height(watchedSurface)};
    if (was.width <= 0 || was.height <= 0 || was == surfaceSize)
        return;
    windowResizing = true;
    stopReading();
    if (resizeTimer != 0)
        g_source_remove(resizeTimer);
    resizeTimer = g_timeout_add(resizeFallbackMilliseconds, +[](gpointer self) -> gboolean {
        auto* engine = static_cast<Engine*>(self);
        engine->resizeTimer = 0;
        engine->resizeReached();
        return G_SOURCE_REMOVE;
    }, this);
}

void TerminalView::Engine::resizeReached() {
    if (!windowResizing)
        return;
    windowResizing = false;
    if (resizeTimer != 0)
        g_source_remove(resizeTimer);
    resizeTimer = 0;
    resumeReading();
}

void TerminalView::Engine::stopReading() {
    if (readSource != 0)
        g_source_remove(readSource);
    readSource = 0;
}

void TerminalView::Engine::stopWatching() {
    stopReading();
    OutputTurns::shared().leave(this);
    if (writeSource != 0)
        g_source_remove(writeSource);
    writeSource = 0;
    if (replySource != 0)
        g_source_remove(replySource);
    replySource = 0;
}

void TerminalView::Engine::caughtUp() {
    budget.caughtUp();
    if (resumeTimer != 0) {
        g_source_remove(resumeTimer);
        resumeTimer = 0;
    }
    resumeReading();
}

void TerminalView::Engine::childExited(int waitStatus) {
    pendingEnd = exitCode(waitStatus);
    pendingStatus = waitStatus;
    if (hungUp)
        endWhenDrained();
    else if (reader)
        reader->askForDrain(); // what the child wrote last is read before its end is told
}

void TerminalView::Engine::endWhenDrained() {
    const auto code = *pendingEnd;
    pendingEnd.reset();
    if (!view.onProcessEnded)
        return;
    const std::weak_ptr<bool> present = lifetime;
    endingStatus = pendingStatus;
    view.onProcessEnded(code);
    if (!present.expired())
        endingStatus.reset();
}

void TerminalView::Engine::watchInputEvents() {
    auto events = Gtk::EventControllerLegacy::create();
    events->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    events->signal_event().connect(
        [this](const Glib::RefPtr<const Gdk::Event>&) {
            inputSource = g_main_current_source();
            return false;
        },
        false);
    Glib::wrap(widget)->add_controller(events);
}

// Text the user types never starts with an escape, and key sequences arrive while the display's
// events are dispatched; the emulator's answers to queries come while it works through output.
void TerminalView::Engine::committed(std::string_view bytes) {
    if (extractor.mouseReporting()) {
        if (const auto reports = MouseReport::reencoded(bytes, extractor.mouseEncoding())) {
            write(*reports);
            return;
        }
    }
    const bool answersUser = bytes.empty() || bytes.front() != '\x1b' ||
                             (inputSource != nullptr && g_main_current_source() == inputSource);
    // What the user types draws in this terminal's next frames: the hidden ones yield to it.
    if (answersUser && gtk_widget_get_mapped(widget))
        OutputTurns::shared().shownBusy();
    write(bytes, answersUser ? WriteQueue::Origin::input : WriteQueue::Origin::reply);
}

// The emulator hands over mouse reports only in the SGR form: while the program asks for another,
// the emulator is told to write SGR, and `committed` writes each report again in the program's form.
void TerminalView::Engine::keepSgrMouseReports() {
    if (extractor.mouseModeChanges() == appliedMouseChanges)
        return;
    appliedMouseChanges = extractor.mouseModeChanges();
    if (extractor.mouseReporting() && extractor.mouseEncoding() != MouseReport::Encoding::sgr)
        vte_terminal_feed(terminal(), "\x1b[?1006h", -1);
}

void TerminalView::Engine::write(std::string_view bytes, WriteQueue::Origin origin) {
    if (process.master() < 0 || bytes.empty())
        return; // no program to take them
    if (!writes.push(bytes, origin) && !droppedReplies) {
        droppedReplies = true;
        g_warning("the program reads none of the terminal's replies: more than %zu bytes wait, later ones are dropped",
                  WriteQueue::replyLimit);
    }
    if (writeSource != 0)
        return; // the terminal takes them once it is writable
    if (origin == WriteQueue::Origin::reply)
        flushRepliesSoon();
    else
        flushWrites();
}

// A program that asks thousands of questions in one chunk of output gets their answers in one
// write once the chunk is worked through, not a write each; anything typed meanwhile flushes
// them first, in order.
void TerminalView::Engine::flushRepliesSoon() {
    if (replySource != 0)
        return;
    replySource = g_idle_add_full(G_PRIORITY_HIGH, +[](gpointer self) -> gboolean {
        auto* engine = static_cast<Engine*>(self);
        engine->replySource = 0;
        if (engine->writeSource == 0)
            engine->flushWrites();
        return G_SOURCE_REMOVE;
    }, this, nullptr);
}

void TerminalView::Engine::flushWrites() {
    const int fd = process.master();
    const auto outcome = writes.flush([fd](const char* bytes, std::size_t size) { return ::write(fd, bytes, size); });
    if (outcome == WriteQueue::Flush::blocked && writeSource == 0) {
        writeSource = g_unix_fd_add(fd, G_IO_OUT, +[](gint, GIOCondition condition, gpointer self) -> gboolean {
            auto* engine = static_cast<Engine*>(self);
            // A hang-up stays reported: with no one left on the program's side, nothing will ever
            // take the bytes, and waiting for that would wake the loop again at once, for good.
            if ((condition & (G_IO_HUP | G_IO_ERR)) != 0)
                engine->writes.clear();
            else
                engine->flushWrites();
            if (!engine->writes.empty())
                return G_SOURCE_CONTINUE;
            engine->writeSource = 0;
            return G_SOURCE_REMOVE;
        }, this);
    } else if (outcome != WriteQueue::Flush::blocked && writeSource != 0) {
        g_source_remove(writeSource);
        writeSource = 0;
    }
}

// The grid the emulator laid out is the program's terminal size.
void TerminalView::Engine::syncGrid() {
    const int columns = static_cast<int>(vte_terminal_get_column_count(terminal()));
    const int rows = static_cast<int>(vte_terminal_get_row_count(terminal()));
    if (columns == appliedColumns && rows == appliedRows)
        return;
    appliedColumns = columns;
    appliedRows = rows;
    process.resize(gridSide(columns), gridSide(rows));
    resizeReached();
    if (view.onSizeChanged)
        view.onSizeChanged(columns, rows);
}

void TerminalView::Engine::setProgress(const TerminalProgress& reported) {
    progress = reported;
    progressShown.request();
}

void TerminalView::Engine::showProgress() {
    const TerminalProgress shown = progress;
    if (pulseTimer != 0) {
        g_source_remove(pulseTimer);
        pulseTimer = 0;
    }
    progressBar.set_visible(shown.look != TerminalProgress::Look::hidden);
    for (const char* look : {"error", "paused"})
        progressBar.remove_css_class(look);
    if (shown.look == TerminalProgress::Look::error)
        progressBar.add_css_class("error");
    if (shown.look == TerminalProgress::Look::paused)
        progressBar.add_css_class("paused");
    if (shown.look == TerminalProgress::Look::busy) {
        pulseTimer = g_timeout_add(120, +[](gpointer bar) -> gboolean {
            static_cast<Gtk::ProgressBar*>(bar)->pulse();
            return G_SOURCE_CONTINUE;
        }, &progressBar);
    } else {
        progressBar.set_fraction(std::clamp(shown.percent.value_or(0), 0, 100) / 100.0);
    }
}

TerminalView::TerminalView() : Glib::ObjectBase("LumvaneTerminalView"), engine_(std::make_unique<Engine>(*this)) {
    gtk_widget_set_parent(engine_->widget, gobj());
    engine_->progressBar.set_parent(*this);
    set_hexpand(true);
    set_vexpand(true);
}

TerminalView::~TerminalView() {
    terminate(); // the reader stops before the master closes: its descriptor could be reused at once
    engine_->progressBar.unparent();
    GtkWidget* widget = engine_->widget;
    engine_.reset();
    gtk_widget_unparent(widget);
}

std::optional<std::string> TerminalView::start(const Launch& launch) {
    auto& e = *engine_;
    terminate();
    e.syncGrid();
    const auto refused = e.process.start({launch.executable, launch.arguments, launch.environment, launch.directory},
                                         gridSide(columns()), gridSide(rows()));
    if (refused)
        return refused;
    e.reader = std::make_unique<PtyReader>(e.process.master(), FeedBudget::readAhead);
    e.hungUp = false;
    e.budget.caughtUp();
    e.pendingEnd.reset();
    e.droppedReplies = false;
    e.resumeReading();
    return std::nullopt;
}

void TerminalView::terminate() {
    auto& e = *engine_;
    e.stopWatching();
    e.reader.reset();
    e.writes.clear();
    e.pendingEnd.reset();
    e.hungUp = true;
    e.process.terminate();
}

pid_t TerminalView::shellPid() const { return engine_->process.pid(); }
int TerminalView::childDescriptor() const { return engine_->process.master(); }
std::uint64_t TerminalView::startGeneration() const { return engine_->process.generation(); }
bool TerminalView::isRunning() const { return engine_->process.running(); }
bool TerminalView::isOutlived() const { return engine_->process.outlived(); }
std::optional<int> TerminalView::execError() const { return engine_->process.execError(); }

void TerminalView::send(std::string_view bytes) { engine_->write(bytes); }

void TerminalView::feed(std::string_view bytes) { emulate(bytes); }

void TerminalView::addOscHandler(int code, EscapeExtractor::OscHandler handler) {
    engine_->extractor.addOscHandler(code, std::move(handler));
}

bool TerminalView::bracketedPaste() const { return engine_->extractor.bracketedPaste(); }
bool TerminalView::alternateScreen() const { return engine_->extractor.alternateScreen(); }
bool TerminalView::mouseReporting() const { return engine_->extractor.mouseReporting(); }
std::optional<int> TerminalView::endingStatus() const { return engine_->endingStatus; }

void TerminalView::received(std::string_view chunk) {
    if (chunk.empty()) {
        emulate(chunk);
        return;
    }
    if (onBytes)
        onBytes(chunk);
    emulate(chunk);
    if (onFed)
        onFed();
}

void TerminalView::emulate(std::string_view chunk) {
    if (chunk.empty())
        return;
    engine_->extractor.scan(chunk);
    vte_terminal_feed(engine_->terminal(), chunk.data(), static_cast<gssize>(chunk.size()));
    engine_->keepSgrMouseReports();
    engine_->budget.fed(chunk.size());
}

void TerminalView::openLink(const std::string& uri) {
    if (onOpenLink)
        onOpenLink(uri);
}

void TerminalView::openLinkByDefault(const std::string& uri) {
    try {
        Gio::AppInfo::launch_default_for_uri(uri);
    } catch (const Glib::Error& error) {
        g_warning("cannot open %s: %s", uri.c_str(), error.what());
    }
}

void TerminalView::showProgress(const TerminalProgress& progress) { engine_->setProgress(progress); }
TerminalProgress TerminalView::progress() const { return engine_->progress; }

int TerminalView::columns() const { return static_cast<int>(vte_terminal_get_column_count(engine_->terminal())); }
int TerminalView::rows() const { return static_cast<int>(vte_terminal_get_row_count(engine_->terminal())); }

TerminalView::Size TerminalView::cellSize() const {
    return {static_cast<int>(vte_terminal_get_char_width(engine_->terminal())),
            static_cast<int>(vte_terminal_get_char_height(engine_->terminal()))};
}

// The emulator's own natural size is measured for the grid it had when last asked, and an
// allocation changes the grid without a new measurement: the size is worked out for the present
// grid, the way the emulator measures it (its cells and its padding).
TerminalView::Size TerminalView::optimalSize() const {
    GtkBorder padding{};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_get_padding(gtk_widget_get_style_context(engine_->widget), &padding);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const Size cell = cellSize();
    return {columns() * cell.width + padding.left + padding.right, rows() * cell.height + padding.top + padding.bottom};
}

long TerminalView::firstVisibleLine() const {
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(engine_->widget));
    return adjustment != nullptr ? std::lround(gtk_adjustment_get_value(adjustment)) : 0;
}

// The scroll range runs from the oldest kept line to the end of the screen, one page being the
// screen's rows.
std::optional<TerminalView::BufferLines> TerminalView::bufferLines() const {
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(engine_->widget));
    if (adjustment == nullptr)
        return std::nullopt;
    const long lower = std::lround(gtk_adjustment_get_lower(adjustment));
    const long upper = std::lround(gtk_adjustment_get_upper(adjustment));
    const long base = upper - rows();
    if (lower < 0 || upper < lower || base < lower)
        return std::nullopt;
    return BufferLines{upper - lower, base - lower};
}

std::string TerminalView::selectionText() const {
    return taken(vte_terminal_get_text_selected(engine_->terminal(), VTE_FORMAT_TEXT));
}

std::string TerminalView::screenText() const {
    return taken(vte_terminal_get_text(engine_->terminal(), nullptr, nullptr, nullptr));
}

void TerminalView::resize(int columns, int rows) {
    vte_terminal_set_size(engine_->terminal(), std::max(columns, 2), std::max(rows, 1));
    engine_->syncGrid();
}

void TerminalView::setColours(const SurfaceColour& foreground, const SurfaceColour& background) {
    const GdkRGBA fg = rgba(foreground);
    const GdkRGBA bg = rgba(background);
    GdkRGBA palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = rgba(SurfaceColour::hex(ansiColours[i], 1));
    vte_terminal_set_colors(engine_->terminal(), &fg, &bg, palette, 16);
}

void TerminalView::setFont(const std::optional<std::string>& family, double points) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.value_or(std::string(systemMonospaced)).c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(font, static_cast<gint>(std::lround(points * PANGO_SCALE)));
    vte_terminal_set_font(engine_->terminal(), font);
    pango_font_description_free(font);
}

std::string TerminalView::fontFamily() const {
    const PangoFontDescription* font = vte_terminal_get_font(engine_->terminal());
    const char* family = font != nullptr ? pango_font_description_get_family(font) : nullptr;
    return family != nullptr ? family : "";
}

double TerminalView::fontPoints() const {
    const PangoFontDescription* font = vte_terminal_get_font(engine_->terminal());
    return font != nullptr ? pango_font_description_get_size(font) / static_cast<double>(PANGO_SCALE) : 0;
}

// A terminal moved into another window can be that window's focus without GTK ever having told
// it (it then draws a hollow cursor), and GTK does nothing for a grab of the focus it already
// holds: the window lets go of it first so that the grab tells the terminal.
void TerminalView::focusTerminal() {
    GtkWidget* widget = engine_->widget;
    GtkRoot* root = gtk_widget_get_root(widget);
    if (root != nullptr && gtk_root_get_focus(root) == widget && !gtk_widget_has_focus(widget))
        gtk_root_set_focus(root, nullptr);
    gtk_widget_grab_focus(widget);
}
bool TerminalView::hasTerminalFocus() const { return gtk_widget_has_focus(engine_->widget); }

bool TerminalView::find(std::string_view text, Direction direction, bool matchCase) {
    auto& e = *engine_;
    if (text.empty()) {
        clearFind();
        return false;
    }
    if (text != e.searchText || matchCase != e.searchCase) {
        const std::string pattern = literalSearchPattern(text);
        GError* error = nullptr;
        const guint32 flags = VTE_REGEX_FLAGS_DEFAULT | PCRE2_MULTILINE | (matchCase ? 0 : PCRE2_CASELESS);
        VteRegex* regex = vte_regex_new_for_search(pattern.data(), static_cast<gssize>(pattern.size()), flags, &error);
        if (regex == nullptr) {
            g_error_free(error);
            return false;
        }
        vte_terminal_search_set_regex(e.terminal(), regex, 0);
        vte_regex_unref(regex);
        e.searchText = text;
        e.searchCase = matchCase;
    }
    return direction == Direction::forward ? vte_terminal_search_find_next(e.terminal())
                                           : vte_terminal_search_find_previous(e.terminal());
}

void TerminalView::clearFind() {
    vte_terminal_search_set_regex(engine_->terminal(), nullptr, 0);
    vte_terminal_unselect_all(engine_->terminal());
    engine_->searchText.clear();
}

Gtk::SizeRequestMode TerminalView::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void TerminalView::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                 int& minimumBaseline, int& naturalBaseline) const {
    gtk_widget_measure(engine_->widget, static_cast<GtkOrientation>(orientation), forSize, &minimum, &natural,
                       nullptr, nullptr);
    minimumBaseline = -1;
    naturalBaseline = -1;
}

void TerminalView::size_allocate_vfunc(int width, int height, int baseline) {
    gtk_widget_allocate(engine_->widget, width, height, baseline, nullptr);
    int ignored = 0;
    int barHeight = 0;
    engine_->progressBar.measure(Gtk::Orientation::VERTICAL, width, ignored, barHeight, ignored, ignored);
    engine_->progressBar.size_allocate(Gtk::Allocation(0, 0, width, barHeight), -1);
    engine_->syncGrid();
}

void installTerminalKeyFilter(Gtk::Window& window) {
    // A legacy controller, since a key release can be withheld only there.
    auto keys = Gtk::EventControllerLegacy::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_event().connect(
        [&window](const Glib::RefPtr<const Gdk::Event>& event) {
            const auto type = event->get_event_type();
            if (type != Gdk::Event::Type::KEY_PRESS && type != Gdk::Event::Type::KEY_RELEASE)
                return false;
            KeyboardLabels::noteKeyEvent(const_cast<GdkEvent*>(event->gobj()));
            const auto* focus = window.get_focus();
            if (focus == nullptr || !VTE_IS_TERMINAL(focus->gobj()))
                return false;
            // Read as the chord monitor reads them: Ctrl+Shift stands for Super where that is a
            // bound chord, so such a press acts only as the application's command.
            const auto held = chordModifiers(HardwareKeys::virtualKeyCode(event->get_keycode()),
                                             event->get_modifier_state());
            return !InputOwnership::acceptsTerminalEvent(held);
        },
        false);
    window.add_controller(keys);
}

} // namespace lumvane
