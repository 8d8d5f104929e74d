#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace lumvane {

// Receipts of the key-downs not yet released, by key code, so that a key's repeats and its key-up
// go where its key-down went: a terminal never sees the key-up of a press it did not get, and a
// repeat does not start acting in another view than the one pressed.
//
// `window` is the number of the key window (or of the event's window); `surface` a counter the key
// monitor bumps whenever the key window or its first responder changes, so equal values mean the
// same window and the same responder.
class ChordReleases {
public:
    // Records a key-down, replacing an earlier receipt of the same code. `consumed`: the press did
    // not go on to a view; `terminal`: it went to the terminal; `command`: command was held.
    void down(std::uint16_t code, bool consumed, std::optional<int> window, std::optional<std::uint64_t> surface,
              bool terminal, bool command);

    // Whether a repeat is withheld. `app` is whether the repeat's own path is the application's,
    // `terminal` whether the terminal has the keyboard now, `command` whether command is held now.
    bool retainsRepeat(std::uint16_t code, bool app, std::optional<int> window, std::optional<std::uint64_t> surface,
                       bool terminal, bool command) const;

    // Whether a key-up is withheld; forgets the key's receipt. A key-up without a receipt is kept
    // from the terminal, which never saw its key-down, and passed elsewhere.
    [[nodiscard]] bool up(std::uint16_t code, std::optional<int> window, std::optional<std::uint64_t> surface,
                          bool terminal);

private:
    struct Receipt {
        bool consumed = false;
        std::optional<int> window;
        std::optional<std::uint64_t> surface;
        bool terminal = false;
        bool command = false;

        bool landsElsewhere(std::optional<int> nowWindow, std::optional<std::uint64_t> nowSurface) const {
            return window != nowWindow || surface != nowSurface;
        }
    };

    // Key codes of real keyboards are small: their receipts sit in a table indexed by code, so a key
    // press allocates nothing. Larger codes, which no keyboard sends, fall back to a map.
    static constexpr std::uint16_t tableCodes = 128;

    const Receipt* find(std::uint16_t code) const;
    std::optional<Receipt> take(std::uint16_t code);

    std::array<std::optional<Receipt>, tableCodes> table_{};
    std::unordered_map<std::uint16_t, Receipt> beyondTable_;
};

} // namespace lumvane
