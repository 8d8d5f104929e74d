#pragma once

// The terminal engine: everything the application sees of the emulator (VTE) and of the
// pseudo-terminal its program runs on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/types.h>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "Lumvane/Engine/EscapeExtractor.h"
#include "LumvaneCore/State/SurfaceColour.h"

namespace lumvane {

// What the view's progress display shows.
struct TerminalProgress {
    enum class Look { hidden, normal, error, busy, paused };
    Look look = Look::hidden;
    std::optional<int> percent; // 0 to 100; none while busy or hidden
    friend bool operator==(const TerminalProgress&, const TerminalProgress&) = default;
};

// One session's terminal: the emulator's widget inside a container of ours, fed from a
// pseudo-terminal and child process of our own.
//
// Output: the pseudo-terminal is read on a thread of its own, so the program's output keeps flowing
// while the emulator works; the GLib main loop takes what was read, up to 64 KiB per wakeup (a view
// that is not shown waits for its turn among the others, `OutputTurns`), and each chunk goes to
// `received`: `onBytes`, then the escape-sequence handlers in stream order, then the emulator (one
// feed per wakeup), then `onFed`. Everything but that reading is main-thread. Input: everything
// the emulator commits (keys, pastes, its answers to terminal queries, mouse reports) and
// everything `send` is given goes through one non-blocking write queue, in order.
class TerminalView : public Gtk::Widget {
public:
    struct Launch {
        std::string executable;               // a path, run as it is
        std::vector<std::string> arguments;   // after the program name (the executable)
        std::vector<std::string> environment; // "name=value"
        std::optional<std::string> directory; // only when asked
    };
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    enum class Direction { forward, backward };

    // The family name that draws with the desktop's monospaced font.
    static constexpr std::string_view systemMonospaced = "Monospace";

    TerminalView();
    ~TerminalView() override;
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    // The process. `start` answers none when the program runs, else why it does not.
    std::optional<std::string> start(const Launch& launch);
    // Why the last start could not run the program itself (execve's errno); none when it ran, or
    // when the start failed before.
    std::optional<int> execError() const;
    void terminate();
    pid_t shellPid() const;
    int childDescriptor() const; // the pseudo-terminal's master, -1 when none
    std::uint64_t startGeneration() const;
    bool isRunning() const;
    // The program has exited, but processes it left in its session live on (see `LocalProcess`).
    bool isOutlived() const;

    // Bytes to the program, behind everything queued before them (dropped while none runs).
    void send(std::string_view bytes);
    // Bytes to the emulator as if the program had written them (the taps are not called).
    void feed(std::string_view bytes);

    // Escape sequences heard in the output. Handlers run while the chunk is read, in stream order,
    // between `onBytes` and `onFed`; a handler's reply goes to the program like `send`.
    void addOscHandler(int code, EscapeExtractor::OscHandler handler);
    std::function<void()> onReset;
    std::function<void(char mark)> onPromptMark;
    bool bracketedPaste() const;
    bool alternateScreen() const;
    bool mouseReporting() const;

    // Taps around each non-empty output chunk.
    std::function<void(std::string_view chunk)> onBytes;
    std::function<void()> onFed;

    std::function<void(int columns, int rows)> onSizeChanged;
    // A title whose bytes are not UTF-8 is reported as the empty title: the title scanner queues
    // it so, and the session matches what it reports against what the scanner queued.
    std::function<void(const std::string& title)> onTitle;
    // OSC 7, when it names a folder on this computer.
    std::function<void(const std::string& folder)> onCurrentFolder;
    // The child exited by itself, after the output it wrote was read: its exit code, or 128 plus
    // the signal that ended it.
    std::function<void(std::optional<int> exitCode)> onProcessEnded;
    // The wait status of the child's exit (signal and core bits included) while `onProcessEnded`
    // reports it; none before and after.
    std::optional<int> endingStatus() const;
    // A link the user opened (Ctrl+click on a hyperlink or a detected address).
    std::function<void(const std::string& uri)> onOpenLink;

    // Screen.
    int columns() const;
    int rows() const;
    Size cellSize() const;
    Size optimalSize() const; // the natural size of the present grid in the present font
    long firstVisibleLine() const;
    // The lines the buffer holds (scrollback and screen) and the line the screen begins at, read
    // from the scroll range; none when the range does not add up.
    struct BufferLines {
        long count = 0;
        long screenBase = 0;
    };
    std::optional<BufferLines> bufferLines() const;
    std::string selectionText() const;
    std::string screenText() const; // the visible rows, one line each
    void resize(int columns, int rows);
    void setColours(const SurfaceColour& foreground, const SurfaceColour& background);
    // At normal weight; no family draws with the system's monospaced font.
    void setFont(const std::optional<std::string>& family, double points);
    std::string fontFamily() const;
    double fontPoints() const;
    void focusTerminal();
    bool hasTerminalFocus() const;

    // Find: the text is always searched for literally. True when a match was found (it is then
    // selected and scrolled into view).
    bool find(std::string_view text, Direction direction, bool matchCase = false);
    void clearFind();

    // The progress display (hidden until shown).
    virtual void showProgress(const TerminalProgress& progress);
    TerminalProgress progress() const;

    // The platform's own opening of a link.
    static void openLinkByDefault(const std::string& uri);

protected:
    // Each output chunk read from the pseudo-terminal. The default calls the taps around
    // `emulate`; an override must pass the chunk to `emulate` itself.
    virtual void received(std::string_view chunk);
    void emulate(std::string_view chunk);

    // A link the user opens: the default hands it to `onOpenLink`, and does nothing without it.
    virtual void openLink(const std::string& uri);

    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

// Keeps key presses and releases with the command key held (Super, or Ctrl+Shift where that reads
// as a bound command chord) from a terminal view that has the keyboard, so they can only act as
// application commands. One per window, in the capture phase.
void installTerminalKeyFilter(Gtk::Window& window);

} // namespace lumvane
