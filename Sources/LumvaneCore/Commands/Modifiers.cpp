/*
 * Lists the held modifiers as symbols or names by walking one ordered table, so the three methods
 * share one order. Bits of the raw value outside the table add nothing.
 */
#include "LumvaneCore/Commands/Modifiers.h"

#include <array>

namespace lumvane {

namespace {

// The texts are views of string literals, so the returned lists stay valid after the `Modifiers`
// value is gone.
struct Member {
    Modifiers modifier;
    std::string_view glyph;
    std::string_view name;
};

constexpr std::array<Member, 4> membersInOrder{{
    {Modifiers::control, "\u2303", "Control"},
    {Modifiers::option, "\u2325", "Option"},
    {Modifiers::shift, "\u21E7", "Shift"},
    {Modifiers::command, "\u2318", "Command"},
}};

// Table order decides, not the order of combining: Command | Control visits Control first.
template <typename Visit>
void eachHeld(Modifiers held, Visit&& visit) {
    for (const Member& member : membersInOrder) {
        if (held.contains(member.modifier))
            visit(member);
    }
}

} // namespace

std::vector<std::string_view> Modifiers::glyphs() const {
    std::vector<std::string_view> held;
    eachHeld(*this, [&](const Member& member) { held.push_back(member.glyph); });
    return held;
}

void Modifiers::appendGlyphs(std::string& text) const {
    eachHeld(*this, [&](const Member& member) { text += member.glyph; });
}

std::vector<std::string_view> Modifiers::names() const {
    std::vector<std::string_view> held;
    eachHeld(*this, [&](const Member& member) { held.push_back(member.name); });
    return held;
}

} // namespace lumvane
