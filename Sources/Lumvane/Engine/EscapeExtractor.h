#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Lumvane/Engine/MouseReport.h"
#include "LumvaneCore/ProgramOutput/ControlCodes.h"

namespace lumvane {

// Reads a session's raw output, chunk by chunk, before the emulator is fed the same bytes, and
// reports the sequences the application acts on, in stream order: operating-system commands by
// number, window titles (with a title stack of our own), the current folder, semantic prompt
// marks and full resets. It also follows bracketed-paste mode, the alternate screen and whether
// the program asked for mouse reports.
//
// It recognises sequences the way the emulator does in UTF-8 mode: C1 controls count only as the
// two-byte code points U+0080 to U+009F, never as lone bytes, so a UTF-8 character whose second
// byte happens to be 0x9D can never open a command. Every sequence may be cut anywhere between
// chunks. Memory is bounded whatever the stream holds: one command of at most `oscLimit` bytes,
// a fixed number of control-sequence parameters and a title stack of `titleStackLimit` entries.
class EscapeExtractor {
public:
    using Reply = std::function<void(std::string_view bytes)>;
    using OscHandler = std::function<void(std::string_view payload, const Reply& reply)>;

    // The most bytes of one operating-system command kept (its number, ";" and payload). A longer
    // command is cut: its handler never sees it, a title is reported as far as it was kept.
    static constexpr std::size_t oscLimit = ControlCodes::oscLimit;
    static constexpr std::size_t titleStackLimit = 10;
    static constexpr std::size_t parameterLimit = 32;

    explicit EscapeExtractor(Reply reply = {});

    // The handler of one command number: called with what follows the number and its ";".
    void addOscHandler(int code, OscHandler handler);

    // OSC 0 and 2, and every title the stack gives back (CSI 23;0 t, CSI 23;0;0 t, CSI 23;1 t, with
    // ":" or ";" between the numbers).
    std::function<void(std::string_view title)> onTitle;
    // OSC 7, with the address exactly as the program wrote it.
    std::function<void(std::string_view uri)> onCurrentFolder;
    // OSC 133, with the mark's letter ("A" when a prompt begins).
    std::function<void(char mark)> onPromptMark;
    // ESC c.
    std::function<void()> onReset;

    void scan(std::string_view chunk);

    bool bracketedPaste() const { return bracketedPaste_; }
    bool alternateScreen() const { return alternateScreen_; }
    // Any of the press-reporting modes (9, 1000, 1002, 1003) is on.
    bool mouseReporting() const { return mouseModes_ != 0; }
    // The form of mouse reports the program asked for (1005, 1006, 1015), and a count that
    // changes whenever a mouse mode is set or reset.
    MouseReport::Encoding mouseEncoding() const;
    unsigned mouseModeChanges() const { return mouseModeChanges_; }
    const std::string& title() const { return title_; }

private:
    enum class State : std::uint8_t { ground, escape, escapeIntermediate, csi, csiIgnore, osc, string };

    void step(unsigned char byte);
    void control(unsigned char c1);
    void enter(State state);
    void beginCsi();
    void csiByte(unsigned char byte);
    std::size_t csiParameters(const unsigned char* bytes, std::size_t index, std::size_t size);
    void dispatchCsi(unsigned char final);
    void setModes(bool on);
    void setMouseMode(int mode, bool on);
    void setMouseEncoding(int mode, bool on);
    void windowOps();
    void appendOsc(unsigned char byte);
    void endOsc();
    void reportTitle(std::string_view title);
    void reset();

    Reply reply_;
    std::map<std::int64_t, OscHandler> handlers_;

    State state_ = State::ground;
    bool afterC2_ = false; // the previous byte was 0xC2, the first byte of a C1 code point

    std::string osc_;
    bool oscCut_ = false;

    std::array<int, parameterLimit> parameters_{};
    std::size_t parameterCount_ = 0;
    bool parameterOverflow_ = false;
    bool subParameters_ = false; // a ":" separated some: no mode is set by such a sequence
    unsigned char marker_ = 0;
    unsigned char intermediate_ = 0;
    bool csiFresh_ = false;

    bool bracketedPaste_ = false;
    bool alternateScreen_ = false;
    unsigned mouseModes_ = 0; // one bit per press-reporting mode
    unsigned mouseEncodings_ = 0; // one bit per report form
    unsigned mouseModeChanges_ = 0;
    std::string title_;
    std::deque<std::string> titleStack_;
};

} // namespace lumvane
