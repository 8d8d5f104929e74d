/*
 * Reads a terminal's output stream beside the emulator and picks out what the program around it
 * needs: titles, the current folder, prompt marks, registered commands, and the paste, screen and
 * mouse modes. Chunks enter through `scan`, which takes long runs at once and hands the remaining
 * bytes to `step`, the state machine. All progress is kept in members, so a sequence may be split
 * anywhere between chunks. Finished control sequences go to `dispatchCsi` and finished commands to
 * `endOsc`, which update the state or run callbacks synchronously, inside `scan`.
 */
#include "Lumvane/Engine/EscapeExtractor.h"

#include "LumvaneCore/ProgramOutput/ControlCodes.h"

#include <algorithm>
#include <utility>

namespace lumvane {

EscapeExtractor::EscapeExtractor(Reply reply) : reply_(std::move(reply)) { osc_.reserve(256); }

// A second handler for the same code replaces the first. `endOsc` looks here last, so a handler
// for 7, 133 or a title code is never reached.
void EscapeExtractor::addOscHandler(int code, OscHandler handler) { handlers_[code] = std::move(handler); }

void EscapeExtractor::scan(std::string_view chunk) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    const std::size_t size = chunk.size();
    std::size_t index = 0;
    while (index < size) {
        // Plain text and command payloads are the bulk of every stream: skip or copy them in runs.
        if (!afterC2_ && state_ == State::ground) {
            // In ground only ESC and 0xC2, the lead byte of a two-byte C1 control, can change
            // anything, so all else is passed over.
            while (index < size && bytes[index] != ControlCodes::esc && bytes[index] != ControlCodes::c1Lead)
                ++index;
            if (index == size)
                break;
        } else if (!afterC2_ && state_ == State::osc) {
            const std::size_t start = index;
            while (index < size && bytes[index] >= 0x20 && bytes[index] != ControlCodes::c1Lead)
                ++index;
            // Room left below `oscLimit`. A longer run is copied only as far as it fits and marks
            // the command as cut, but is still consumed whole.
            const std::size_t room = oscLimit - std::min(oscLimit, osc_.size());
            osc_.append(chunk.data() + start, std::min(room, index - start));
            oscCut_ = oscCut_ || index - start > room;
            if (index == size)
                break;
        } else if (!afterC2_ && state_ == State::csi && intermediate_ == 0) {
            // Asked only straight after the introducer, while no parameter has been stored. A
            // non-null answer points just past the sequence, which is skipped without being
            // dispatched.
            if (const auto* past = csiFresh_ ? ControlCodes::passingSequenceEnd(bytes + index, bytes + size) : nullptr) {
                state_ = State::ground;
                index = static_cast<std::size_t>(past - bytes);
                continue;
            }
            // Colour-heavy output is mostly control-sequence parameters.
            index = csiParameters(bytes, index, size);
            if (index == size)
                break;
        }
        step(bytes[index++]);
    }
}

// A run of digits and separators inside a control sequence, as `csiByte` would take it byte by byte.
std::size_t EscapeExtractor::csiParameters(const unsigned char* bytes, std::size_t index, std::size_t size) {
    while (index < size) {
        const unsigned char byte = bytes[index];
        if (byte >= '0' && byte <= '9') {
            // `beginCsi` sets the count to 1, so there is always a last parameter. For "1;31" slot
            // 0 becomes 1, the ";" opens slot 1 at 0, and the digits make it 3, then 31. The
            // ceiling keeps long digit runs from overflowing.
            auto& last = parameters_[parameterCount_ - 1];
            last = std::min(last * 10 + (byte - '0'), ControlCodes::parameterCeiling);
        } else if (byte == ';' || byte == ':') {
            subParameters_ = subParameters_ || byte == ':';
            // With all slots full, later digits still run into the last slot and spoil it; the
            // overflow flag makes `csiByte` drop the whole sequence at its final byte.
            if (parameterCount_ < parameterLimit)
                parameters_[parameterCount_++] = 0;
            else
                parameterOverflow_ = true;
        } else {
            return index;
        }
        csiFresh_ = false;
        ++index;
    }
    return index;
}

void EscapeExtractor::step(unsigned char byte) {
    // The previous byte was 0xC2, possibly at the end of the last chunk. If this one completes no
    // C1 control, it goes on below as a byte of its own.
    if (afterC2_) {
        afterC2_ = false;
        if (ControlCodes::isC1Second(byte)) {
            control(byte);
            return;
        }
        // An ordinary (or broken) character that starts with 0xC2: the lead byte was only held
        // back. It is text inside a command and ends an escape sequence as any character does.
        if (state_ == State::osc)
            appendOsc(ControlCodes::c1Lead);
        else if (state_ == State::escape || state_ == State::escapeIntermediate)
            enter(State::ground);
    }
    if (byte == ControlCodes::c1Lead) {
        afterC2_ = true;
        return;
    }
    // CAN and SUB abandon whatever is open: a command collected so far is never passed to
    // `endOsc`.
    if (byte == ControlCodes::can || byte == ControlCodes::sub) {
        enter(State::ground);
        return;
    }
    if (byte == ControlCodes::esc) {
        if (state_ == State::osc)
            endOsc();
        enter(State::escape);
        return;
    }
    switch (state_) {
    case State::ground:
        return;
    case State::escape:
        if (byte < 0x20 || byte == 0x7F)
            return;
        if (byte <= 0x2F)
            enter(State::escapeIntermediate);
        else if (byte == '[')
            beginCsi();
        else if (byte == ']')
            enter(State::osc);
        else if (byte == 'P' || byte == 'X' || byte == '^' || byte == '_')
            enter(State::string);
        else if (byte == 'c') {
            enter(State::ground);
            reset();
        } else
            enter(State::ground);
        return;
    case State::escapeIntermediate:
        if (byte >= 0x30 && byte != 0x7F)
            enter(State::ground);
        return;
    case State::csi:
        csiByte(byte);
        return;
    case State::csiIgnore:
        // A malformed sequence is swallowed up to its final byte, so that its tail is not taken
        // for anything else.
        if (byte >= 0x40 && byte <= 0x7E)
            enter(State::ground);
        return;
    case State::osc:
        if (byte == ControlCodes::bel) {
            endOsc();
            enter(State::ground);
        } else if (byte >= 0x20) {
            appendOsc(byte);
        }
        return;
    // The contents of these strings are dropped. Only ESC, CAN, SUB or a C1 control leads out, all
    // handled before this switch.
    case State::string:
        return;
    }
}

void EscapeExtractor::control(unsigned char c1) {
    switch (c1) {
    case 0x9B:
        beginCsi();
        return;
    case 0x9D:
        enter(State::osc);
        return;
    // The only C1 control that completes an open command; the others discard it.
    case 0x9C: // string terminator
        if (state_ == State::osc)
            endOsc();
        enter(State::ground);
        return;
    case 0x90:
    case 0x98:
    case 0x9E:
    case 0x9F:
        enter(State::string);
        return;
    default:
        enter(State::ground);
        return;
    }
}

void EscapeExtractor::enter(State state) {
    if (state == State::osc) {
        osc_.clear();
        oscCut_ = false;
    }
    state_ = state;
}

void EscapeExtractor::beginCsi() {
    parameters_[0] = 0; // each further parameter starts at 0 when its ";" comes
    parameterCount_ = 1;
    parameterOverflow_ = false;
    subParameters_ = false;
    marker_ = 0;
    intermediate_ = 0;
    csiFresh_ = true;
    state_ = State::csi;
}

void EscapeExtractor::csiByte(unsigned char byte) {
    // A private marker such as "?" counts only as the first byte after the introducer; later it
    // makes the sequence malformed.
    const bool fresh = std::exchange(csiFresh_, false);
    if ((byte >= '0' && byte <= '9') || byte == ';' || byte == ':') {
        if (intermediate_ != 0)
            state_ = State::csiIgnore;
        else
            csiParameters(&byte, 0, 1);
    } else if (byte >= 0x3C && byte <= 0x3F) {
        if (fresh)
            marker_ = byte;
        else
            state_ = State::csiIgnore;
    } else if (byte >= 0x20 && byte <= 0x2F) {
        intermediate_ = byte;
    } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::ground;
        // Sequences with an intermediate byte have other meanings than those known here, and
        // overflowed ones have lost parameters, so neither is dispatched.
        if (!parameterOverflow_ && intermediate_ == 0)
            dispatchCsi(byte);
    }
    // Other controls are carried out by the emulator inside a sequence; nothing to do here.
}

void EscapeExtractor::dispatchCsi(unsigned char final) {
    if (marker_ == '?' && (final == 'h' || final == 'l') && !subParameters_)
        setModes(final == 'h');
    else if (marker_ == 0 && final == 't')
        windowOps();
}

void EscapeExtractor::setModes(bool on) {
    // One sequence may carry several modes: "?1002;1006h" turns on a mouse mode and an encoding,
    // and raises the change count twice.
    for (std::size_t i = 0; i < parameterCount_; ++i) {
        switch (parameters_[i]) {
        case 2004:
            bracketedPaste_ = on;
            break;
        case 47:
        case 1047:
        case 1049:
            alternateScreen_ = on;
            break;
        case 9:
        case 1000:
        case 1002:
        case 1003:
            setMouseMode(parameters_[i], on);
            break;
        case 1005:
        case 1006:
        case 1015:
            setMouseEncoding(parameters_[i], on);
            break;
        default:
            break;
        }
    }
}

void EscapeExtractor::setMouseMode(int mode, bool on) {
    // Each mode has its own bit, so ending one leaves the others: with 1000 and 1002 on the mask
    // is 6, and turning 1002 off leaves 2. The count rises even when the mask stays the same.
    const unsigned bit = mode == 9 ? 1u : mode == 1000 ? 2u : mode == 1002 ? 4u : 8u;
    mouseModes_ = on ? mouseModes_ | bit : mouseModes_ & ~bit;
    ++mouseModeChanges_;
}

void EscapeExtractor::setMouseEncoding(int mode, bool on) {
    const unsigned bit = mode == 1005 ? 1u : mode == 1006 ? 2u : 4u;
    mouseEncodings_ = on ? mouseEncodings_ | bit : mouseEncodings_ & ~bit;
    ++mouseModeChanges_;
}

// SGR wins over urxvt, and both over UTF-8, whichever was asked for last.
MouseReport::Encoding EscapeExtractor::mouseEncoding() const {
    using Encoding = MouseReport::Encoding;
    // With 1015 and 1006 both on the mask is 6 and SGR is chosen; once 1006 is turned off, 4
    // remains and urxvt takes over.
    if ((mouseEncodings_ & 2u) != 0)
        return Encoding::sgr;
    if ((mouseEncodings_ & 4u) != 0)
        return Encoding::urxvt;
    return (mouseEncodings_ & 1u) != 0 ? Encoding::utf8 : Encoding::plain;
}

// The title stack. Icon and window titles are one title here. The pops are exactly the forms
// the title scanner counts as "a title taken back from the stack", and every one of them reports
// a title, even from an empty stack, so that the scanner's count of title changes stays in step
// with the titles reported.
void EscapeExtractor::windowOps() {
    const auto count = parameterCount_;
    const auto first = parameters_[0];
    const auto second = count > 1 ? parameters_[1] : 0;
    // At most three parameters, the third being 0 if present: "22;0" pushes the title, while
    // "22;0;5" does not.
    const bool smallForm = count <= 3 && (count < 3 || parameters_[2] == 0);
    if (first == 22 && smallForm && second <= 2) {
        titleStack_.push_back(title_);
        // A full stack forgets its oldest title, so a program that only pushes cannot make it grow
        // without end.
        if (titleStack_.size() > titleStackLimit)
            titleStack_.pop_front();
    } else if (ControlCodes::popsTitle({parameters_.data(), count})) {
        if (!titleStack_.empty()) {
            title_ = std::move(titleStack_.back());
            titleStack_.pop_back();
        }
        if (onTitle)
            onTitle(title_);
    }
}

void EscapeExtractor::appendOsc(unsigned char byte) {
    if (osc_.size() < oscLimit)
        osc_.push_back(static_cast<char>(byte));
    else
        oscCut_ = true;
}

void EscapeExtractor::endOsc() {
    const std::string_view content(osc_);
    // "7;abc" gives code 7 and payload "abc". Without a ";" the whole content is read as the code
    // and the payload is empty.
    const auto separator = content.find(';');
    const auto code = ControlCodes::commandNumber(content.substr(0, separator));
    const auto payload = separator == std::string_view::npos ? std::string_view() : content.substr(separator + 1);
    if (!code)
        return;
    // Titles come before the check for a cut payload, so an overlong title is still reported,
    // shortened to what fitted.
    if (ControlCodes::setsTitle(code)) {
        reportTitle(payload);
        return;
    }
    if (oscCut_)
        return; // a cut payload is not what the program sent
    if (*code == 7) {
        if (onCurrentFolder)
            onCurrentFolder(payload);
    } else if (*code == 133) {
        if (!payload.empty() && onPromptMark)
            onPromptMark(payload.front());
    } else if (const auto found = handlers_.find(*code); found != handlers_.end()) {
        // The payload is a view into `osc_`, which the next command clears, so a handler that
        // needs it later must copy it.
        const OscHandler handler = found->second; // the handler may replace itself
        handler(payload, reply_);
    }
}

void EscapeExtractor::reportTitle(std::string_view title) {
    title_.assign(title);
    if (onTitle)
        onTitle(title_);
}

// The current title survives a reset, only the stack is emptied. `onReset` runs last, so it
// already sees the cleared modes.
void EscapeExtractor::reset() {
    bracketedPaste_ = false;
    alternateScreen_ = false;
    mouseModes_ = 0;
    mouseEncodings_ = 0;
    ++mouseModeChanges_;
    titleStack_.clear();
    if (onReset)
        onReset();
}

} // namespace lumvane
