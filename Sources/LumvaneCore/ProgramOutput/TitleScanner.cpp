#include "LumvaneCore/ProgramOutput/TitleScanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "LumvaneCore/ProgramOutput/ControlCodes.h"
#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

// The first byte of the 8-byte lane whose matching bytes are all ones.
std::size_t firstMarked(std::uint64_t lane) {
    // A match sets all eight bits of its byte, so a match in the third byte leaves 16 zero bits
    // before it, and 16 / 8 gives index 2. The byte order decides at which end of the integer the
    // first byte stands. The lane must not be zero, or the result would be 8, past its end.
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(lane)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(lane)) / 8;
}

// Plain text is most of what programs write; sixteen bytes at a time (one vector compare on every
// target the compiler knows) it is skipped up to the next byte that can start a sequence.
const unsigned char* nextEscapeOrLead(const unsigned char* at, const unsigned char* end) {
    using Block = unsigned char __attribute__((vector_size(16)));
    while (end - at >= 16) {
        Block block;
        std::memcpy(&block, at, sizeof block);
        // Each comparison gives a vector of all-ones or zero bytes; copying it into two integers
        // lets eight results be tested at once.
        const auto found = (block == ControlCodes::esc) | (block == ControlCodes::c1Lead);
        std::uint64_t lanes[2];
        std::memcpy(lanes, &found, sizeof lanes);
        if (lanes[0] != 0)
            return at + firstMarked(lanes[0]);
        if (lanes[1] != 0)
            return at + 8 + firstMarked(lanes[1]);
        at += 16;
    }
    // Fewer than sixteen bytes remain, so they are tested singly and nothing past end is read.
    while (at != end && *at != ControlCodes::esc && *at != ControlCodes::c1Lead)
        ++at;
    return at;
}

// Runs of title text inside an operating-system command end at a control or at a C2.
const unsigned char* nextOscSpecial(const unsigned char* at, const unsigned char* end) {
    // Bytes from 0x80 up, other than C2, stay in the run, so most multi-byte characters are kept
    // whole.
    while (at != end && *at >= 0x20 && *at != ControlCodes::c1Lead)
        ++at;
    return at;
}

} // namespace

void TitleScanner::read(std::string_view bytes, const Owner& owner) {
    const Byte* at = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = at + bytes.size();
    while (at != end) {
        // A pending C2 is settled before the state is looked at, because a C1 control acts in
        // every state.
        if (lead_) {
            // Cleared first, since the handlers below may set it again. The control is credited to
            // the writer of the C2, even if its second byte came from someone else.
            const Owner leader = *std::exchange(lead_, std::nullopt);
            if (ControlCodes::isC1Second(*at)) {
                control(*at++, leader);
                continue;
            }
            // The current byte is not consumed here; the state's handler still has to read it.
            leadWasText();
        }
        switch (state_) {
        case State::ground: at = ground(at, end, owner); break;
        case State::escape: escape(*at++, owner); break;
        case State::osc: at = osc(at, end, owner); break;
        case State::csi: at = csi(at, end, owner); break;
        }
    }
}

std::optional<TitleScanner::Owner> TitleScanner::take(std::string_view title) {
    if (queued_.empty())
        return std::nullopt;
    // The entry is removed whether or not it matches, so one mismatch does not shift the pairing
    // of later reports. Pushed and unknown entries answer none.
    const Callback oldest = std::move(queued_.front());
    queued_.pop_front();
    const auto* exactly = std::get_if<Words::Exactly>(&oldest.words.value);
    if (exactly && (exactly->text == title || UnicodeText::canonicallyEqual(exactly->text, title)))
        return oldest.owner;
    return std::nullopt;
}

const TitleScanner::Byte* TitleScanner::ground(const Byte* at, const Byte* end, const Owner& owner) {
    // Colour and cursor sequences come every few words; the ones that end where they began are
    // read here, without a round through read's dispatch.
    while (at != end) {
        at = nextEscapeOrLead(at, end);
        if (at == end)
            return end;
        if (*at++ == ControlCodes::c1Lead) {
            lead_ = owner;
            return at;
        }
        escapeBy(owner);
        if (at == end)
            return end;
        escape(*at++, owner);
        if (state_ == State::csi) {
            if (const Byte* past = ControlCodes::passingSequenceEnd(at, end)) {
                state_ = State::ground;
                at = past;
            } else {
                at = csi(at, end, owner);
            }
        }
        if (state_ != State::ground || lead_)
            return at;
    }
    return end;
}

void TitleScanner::escape(Byte byte, const Owner& owner) {
    switch (byte) {
    // A second ESC restarts the sequence, and its writer becomes the one credited.
    case ControlCodes::esc: escaper_ = owner; return;
    case ControlCodes::can:
    case ControlCodes::sub: state_ = State::ground; return;
    case '[': beginCsi(); return;
    // The command belongs to the writer of the ESC, which may be in an earlier chunk than the "]".
    case ']': beginOsc(escaper_); return;
    case ControlCodes::c1Lead: lead_ = owner; return;
    default:
        // Controls and DEL inside an escape sequence are executed by the emulator and leave the
        // sequence open.
        if (byte >= 0x20 && byte != 0x7F)
            state_ = State::ground;
    }
}

const TitleScanner::Byte* TitleScanner::osc(const Byte* at, const Byte* end, const Owner& owner) {
    while (at != end) {
        const Byte* special = nextOscSpecial(at, end);
        // The run is stored before the special byte is acted on, so endOsc sees the complete text.
        keep(at, special);
        if (special == end)
            return end;
        at = special + 1;
        switch (*special) {
        case ControlCodes::bel:
            endOsc();
            state_ = State::ground;
            return at;
        case ControlCodes::esc:
            // ESC ends the command at once, without waiting for a backslash. In "ESC \" the
            // backslash is then read by escape, which returns to the ground state.
            endOsc();
            escapeBy(owner);
            return at;
        case ControlCodes::can:
        case ControlCodes::sub:
            // Cancelled wherever it stands, as the emulator and the engine's own reader do.
            state_ = State::ground;
            return at;
        case ControlCodes::c1Lead:
            // The command stays open: the next byte may make this a string terminator or show that
            // it is title text.
            lead_ = owner;
            return at;
        default: break; // other controls are not part of the text
        }
    }
    return end;
}

const TitleScanner::Byte* TitleScanner::csi(const Byte* at, const Byte* end, const Owner& owner) {
    while (at != end) {
        const Byte byte = *at++;
        if (byte >= '0' && byte <= '9') {
            if (plain_) {
                int& last = parameters_[parameterCount_ - 1];
                // Digits build the number from the left: "2" then "3" gives 2 * 10 + 3 = 23.
                // Holding it at the ceiling after each digit keeps a long run of digits from
                // overflowing.
                last = std::min(last * 10 + (byte - '0'), ControlCodes::parameterCeiling);
            }
        } else if (byte == ':' || byte == ';') {
            // A separator opens the next parameter at zero, so an omitted one reads as 0. The
            // third separator would need a fourth parameter and clears plain_ instead; the
            // sequence is still read to its final byte.
            if (plain_ && parameterCount_ < parameterLimit)
                parameters_[parameterCount_++] = 0;
            else
                plain_ = false;
        } else if ((byte >= 0x20 && byte <= 0x2F) || (byte >= '<' && byte <= '?')) {
            // Private markers and intermediate bytes make this a different sequence from the plain
            // one csiFinal looks for.
            plain_ = false;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            csiFinal(byte);
            return at;
        } else if (byte == ControlCodes::esc) {
            // An ESC abandons the unfinished control sequence and starts a new one.
            escapeBy(owner);
            return at;
        } else if (byte == ControlCodes::can || byte == ControlCodes::sub) {
            state_ = State::ground;
            return at;
        } else if (byte == ControlCodes::c1Lead) {
            lead_ = owner;
            return at;
        }
    }
    return end;
}

void TitleScanner::control(Byte second, const Owner& owner) {
    switch (second) {
    // An introducer met inside an open command discards that command: its text is cleared or left
    // behind without being queued.
    case ControlCodes::oscIntroducer: beginOsc(owner); return;
    case ControlCodes::csiIntroducer: beginCsi(); return;
    case ControlCodes::stringTerminator:
        if (state_ == State::osc)
            endOsc();
        state_ = State::ground;
        return;
    default:
        // Any other C1 control ends what was open; an operating-system command is dropped.
        state_ = State::ground;
    }
}

void TitleScanner::leadWasText() {
    // The C2 began an ordinary character (or a broken one): title text inside a command, the end
    // of an escape sequence, nothing elsewhere.
    if (state_ == State::osc) {
        const Byte lead = ControlCodes::c1Lead;
        keep(&lead, &lead + 1);
    } else if (state_ == State::escape) {
        state_ = State::ground;
    }
}

void TitleScanner::escapeBy(const Owner& owner) {
    escaper_ = owner;
    state_ = State::escape;
}

void TitleScanner::beginOsc(const Owner& opener) {
    osc_.clear();
    truncated_ = false;
    // Fixed at the opening, so the command keeps this owner even if a later chunk with another
    // owner finishes it.
    opener_ = opener;
    state_ = State::osc;
}

void TitleScanner::beginCsi() {
    parameters_ = {};
    parameterCount_ = 1;
    plain_ = true;
    state_ = State::csi;
}

void TitleScanner::keep(const Byte* from, const Byte* to) {
    const std::size_t wanted = static_cast<std::size_t>(to - from);
    // Cannot wrap below zero, because each append is cut to the room left. With 10 bytes of room,
    // a run of 25 keeps 10 and marks the command as truncated.
    const std::size_t room = oscLimit - osc_.size();
    if (wanted > room)
        truncated_ = true;
    osc_.append(reinterpret_cast<const char*>(from), std::min(wanted, room));
}

void TitleScanner::endOsc() {
    if (osc_.empty())
        return;
    const std::string_view command(osc_);
    const std::size_t separator = command.find(';');
    // Without a separator the whole command is taken as the number and the text is empty. Only the
    // first one splits: "2;a;b" gives "2" and "a;b".
    if (ControlCodes::setsTitle(ControlCodes::commandNumber(command.substr(0, separator)))) {
        if (truncated_) {
            // A cut title cannot be compared, but it still needs an entry so that later reports
            // meet their own.
            queued_.push_back({Words::unknown(), opener_});
        } else {
            const std::string_view text =
                separator == std::string_view::npos ? std::string_view() : command.substr(separator + 1);
            // Text that is not valid UTF-8 is queued as an empty title.
            queued_.push_back({Words::exactly(Utf8::isValid(text) ? std::string(text) : std::string()), opener_});
        }
    }
    osc_.clear();
}

void TitleScanner::csiFinal(Byte final) {
    // Who pushed a title the engine takes back from its stack is not known here.
    if (plain_ && final == 't' && ControlCodes::popsTitle({parameters_.data(), parameterCount_}))
        queued_.push_back({Words::pushed(), Owner::guest(std::nullopt)});
    // A sequence passed over whole leaves the scanner as it began it; one read piece by piece
    // leaves it the same.
    beginCsi();
    state_ = State::ground;
}

} // namespace lumvane

std::size_t std::hash<lumvane::TitleScanner::Owner>::operator()(const lumvane::TitleScanner::Owner& owner) const {
    std::size_t seed = owner.value.index();
    // Own contributes just its index; a guest also mixes in its group, known or not.
    if (const auto* guest = std::get_if<lumvane::TitleScanner::Owner::Guest>(&owner.value))
        lumvane::hashCombine(seed, guest->group);
    return seed;
}

std::size_t std::hash<lumvane::TitleScanner>::operator()(const lumvane::TitleScanner& scanner) const {
    using lumvane::hashCombine;
    std::size_t seed = static_cast<std::size_t>(scanner.state_);
    hashCombine(seed, scanner.lead_);
    hashCombine(seed, scanner.osc_);
    hashCombine(seed, scanner.truncated_);
    hashCombine(seed, scanner.opener_);
    hashCombine(seed, scanner.escaper_);
    for (const auto& callback : scanner.queued_) {
        hashCombine(seed, callback.words.value.index());
        if (const auto* exactly = std::get_if<lumvane::TitleScanner::Words::Exactly>(&callback.words.value))
            hashCombine(seed, exactly->text);
        hashCombine(seed, callback.owner);
    }
    // Slots past parameterCount_ are left out. Equality does compare them, but equal scanners
    // still hash alike, as a hash requires.
    for (std::size_t index = 0; index < scanner.parameterCount_; ++index)
        hashCombine(seed, scanner.parameters_[index]);
    hashCombine(seed, scanner.plain_);
    return seed;
}
