#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include "LumvaneCore/Commands/ChordReleases.h"

namespace lumvane {

// Receipts of the modifier keys, which arrive as changes of the modifier flags rather than as
// key-downs and key-ups: a modifier released after a chord must not reach the terminal as a stray
// event when its press was the application's.
class ModifierReleases {
public:
    // The flag bits of one modifier key in a modifier-change event: its own device bit, the device
    // bits of both keys of its family, and the device-independent flag.
    struct Masks {
        std::uint64_t device = 0;
        std::uint64_t familyDevices = 0;
        std::uint64_t aggregate = 0;
        friend bool operator==(const Masks&, const Masks&) = default;
    };

    // The masks of a modifier key code (54 to 63); none for any other code.
    static std::optional<Masks> masks(std::uint16_t code);

    // Records a modifier change and says whether it is withheld. `flags` are the event's raw
    // modifier flags; `retained` whether the change is the application's (the ownership rule);
    // `terminal` whether the terminal has the keyboard.
    [[nodiscard]] bool changed(std::uint16_t code, std::uint64_t flags, bool retained, std::optional<int> window,
                               std::uint64_t surface, bool terminal);

    bool isPressed(std::uint16_t code) const;

private:
    static constexpr std::uint16_t firstCode = 54;
    static constexpr std::uint16_t codeCount = 10;

    bool isPress(std::uint16_t code, const Masks& masks, std::uint64_t flags) const;

    ChordReleases releases_;
    std::bitset<codeCount> pressed_;
};

} // namespace lumvane
