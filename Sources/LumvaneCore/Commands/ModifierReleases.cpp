#include "LumvaneCore/Commands/ModifierReleases.h"

#include <array>

namespace lumvane {

namespace {

constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t capsLockFlag = 0x10000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t functionFlag = 0x800000;

// By key code from 54: right command, left command, left shift, caps lock, left option, left
// control, right shift, right option, right control, function. Caps lock and function have no
// device bits.
constexpr std::array<ModifierReleases::Masks, 10> table{{
    {0x10, 0x18, commandFlag},
    {0x08, 0x18, commandFlag},
    {0x02, 0x06, shiftFlag},
    {0, 0, capsLockFlag},
    {0x20, 0x60, optionFlag},
    {0x01, 0x2001, controlFlag},
    {0x04, 0x06, shiftFlag},
    {0x40, 0x60, optionFlag},
    {0x2000, 0x2001, controlFlag},
    {0, 0, functionFlag},
}};

} // namespace

std::optional<ModifierReleases::Masks> ModifierReleases::masks(std::uint16_t code) {
    if (code < firstCode || code >= firstCode + codeCount)
        return std::nullopt;
    return table[code - firstCode];
}

bool ModifierReleases::isPressed(std::uint16_t code) const {
    return masks(code) && pressed_.test(code - firstCode);
}

// With device bits in the flags the key's own bit tells: with both shifts down, releasing the left
// one leaves only the right one's bit. Without them (caps lock, function, or a source that sends
// none) the flag alone tells, so a second change while the flag stays set is the key's release.
bool ModifierReleases::isPress(std::uint16_t code, const Masks& masks, std::uint64_t flags) const {
    if ((flags & masks.familyDevices) != 0)
        return (flags & masks.device) != 0;
    return (flags & masks.aggregate) != 0 && !isPressed(code);
}

bool ModifierReleases::changed(std::uint16_t code, std::uint64_t flags, bool retained, std::optional<int> window,
                               std::uint64_t surface, bool terminal) {
    const std::optional<Masks> keyMasks = masks(code);
    if (!keyMasks)
        return retained || terminal;
    if (isPress(code, *keyMasks, flags)) {
        pressed_.set(code - firstCode);
        releases_.down(code, retained, window, surface, terminal, false);
        return retained;
    }
    pressed_.reset(code - firstCode);
    // Without a receipt `up` answers `terminal`; with one, whether the press was consumed or
    // landed elsewhere. Either way a retained change stays withheld.
    return releases_.up(code, window, surface, terminal) || retained;
}

} // namespace lumvane
