#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "LumvaneCore/ProgramOutput/ControlCodes.h"

namespace lumvane {

// The terminal engine reports a new window title but not who wrote it. The scanner reads the same
// raw output just before the engine does, recognises every sequence that changes the title and
// queues, in order, the change the engine is about to report together with who wrote it. The
// engine's report then takes the oldest queued change.
//
// Bytes are read as the emulator reads them: UTF-8 decoded across chunks, with the C1 controls
// being the code points U+0080 to U+009F. A sequence may span chunks; the queue is meant to live
// for one chunk and is emptied once the engine has fed it.
class TitleScanner {
public:
    // Who wrote a run of output: the session's own shell, or another program in front of the
    // pseudo-terminal (with its process group when known).
    struct Owner {
        struct Own {
            friend bool operator==(const Own&, const Own&) = default;
        };
        struct Guest {
            std::optional<std::int32_t> group;
            friend bool operator==(const Guest&, const Guest&) = default;
        };
        std::variant<Own, Guest> value;

        static Owner own() { return {Own{}}; }
        static Owner guest(std::optional<std::int32_t> group) { return {Guest{group}}; }
        bool isOwn() const { return std::holds_alternative<Own>(value); }
        friend bool operator==(const Owner&, const Owner&) = default;
    };

    // What a queued change set the title to.
    struct Words {
        struct Exactly {
            std::string text;
            friend bool operator==(const Exactly&, const Exactly&) = default;
        };
        // Taken back from the engine's title stack: the text is not known here.
        struct Pushed {
            friend bool operator==(const Pushed&, const Pushed&) = default;
        };
        // Cut because its sequence was longer than oscLimit.
        struct Unknown {
            friend bool operator==(const Unknown&, const Unknown&) = default;
        };
        std::variant<Exactly, Pushed, Unknown> value;

        static Words exactly(std::string text) { return {Exactly{std::move(text)}}; }
        static Words pushed() { return {Pushed{}}; }
        static Words unknown() { return {Unknown{}}; }
        friend bool operator==(const Words&, const Words&) = default;
    };

    struct Callback {
        Words words;
        Owner owner;
        friend bool operator==(const Callback&, const Callback&) = default;
    };

    // The most bytes of one operating-system command that are kept.
    static constexpr std::size_t oscLimit = ControlCodes::oscLimit;

    // Scans one chunk of raw output, every byte of it written by owner.
    void read(std::string_view bytes, const Owner& owner);
    // Called once for each title the engine reports: consumes the oldest queued change and answers
    // its owner when that change set exactly this title (under canonical equivalence).
    [[nodiscard]] std::optional<Owner> take(std::string_view title);
    // Forgets the changes the engine did not report once it has fed the chunk.
    void emptyQueue() { queued_.clear(); }

    const std::deque<Callback>& queued() const { return queued_; }

    friend bool operator==(const TitleScanner&, const TitleScanner&) = default;

private:
    friend struct std::hash<TitleScanner>;

    enum class State : std::uint8_t { ground, escape, osc, csi };
    static constexpr std::size_t parameterLimit = 3;

    using Byte = unsigned char;
    const Byte* ground(const Byte* at, const Byte* end, const Owner& owner);
    void escape(Byte byte, const Owner& owner);
    const Byte* osc(const Byte* at, const Byte* end, const Owner& owner);
    const Byte* csi(const Byte* at, const Byte* end, const Owner& owner);
    void control(Byte second, const Owner& owner);
    void leadWasText();

    void escapeBy(const Owner& owner);
    void beginOsc(const Owner& opener);
    void beginCsi();
    void keep(const Byte* from, const Byte* to);
    void endOsc();
    void csiFinal(Byte final);

    State state_ = State::ground;
    // Who wrote the last byte when it was C2, the lead of a two-byte character that may be a C1
    // control; the next byte, perhaps in the next chunk, tells. Like the ESC of ESC ], the lead
    // decides who opened a command with the C1 introducer.
    std::optional<Owner> lead_;
    std::string osc_;
    bool truncated_ = false;
    Owner opener_ = Owner::own();
    Owner escaper_ = Owner::own();
    std::deque<Callback> queued_;
    std::array<int, parameterLimit> parameters_{};
    std::size_t parameterCount_ = 0;
    // The current control sequence so far holds only digits and separators, in at most three
    // parameters.
    bool plain_ = false;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::TitleScanner::Owner> {
    std::size_t operator()(const lumvane::TitleScanner::Owner& owner) const;
};

template <>
struct std::hash<lumvane::TitleScanner> {
    std::size_t operator()(const lumvane::TitleScanner& scanner) const;
};
