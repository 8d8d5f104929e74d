#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumvane {

// The bytes a paste or a drop sends to a session's program. When the program has asked for
// bracketed paste the text is wrapped in the paste markers and cleaned so that it can neither close
// the bracket early nor smuggle control sequences in; otherwise it goes as it is.
struct PasteBytes {
    // ESC [ 2 0 0 ~ and ESC [ 2 0 1 ~.
    static constexpr std::array<std::uint8_t, 6> start{0x1B, 0x5B, 0x32, 0x30, 0x30, 0x7E};
    static constexpr std::array<std::uint8_t, 6> end{0x1B, 0x5B, 0x32, 0x30, 0x31, 0x7E};

    // What the clipboard offers.
    struct Clipboard {
        struct Text {
            std::string text;
            friend bool operator==(const Text&, const Text&) = default;
        };
        struct Image {
            friend bool operator==(const Image&, const Image&) = default;
        };
        struct Nothing {
            friend bool operator==(const Nothing&, const Nothing&) = default;
        };

        std::variant<Text, Image, Nothing> value;

        static Clipboard text(std::string text) { return {Text{std::move(text)}}; }
        static Clipboard image() { return {Image{}}; }
        static Clipboard nothing() { return {Nothing{}}; }
        // Text wins whenever there is some, even beside an image.
        static Clipboard offering(const std::optional<std::string>& string, bool hasImage);
        friend bool operator==(const Clipboard&, const Clipboard&) = default;
    };

    static std::vector<std::uint8_t> bytes(std::string_view text, bool bracketed);
    // An image pastes as an empty bracketed paste, so a program that reads images from the
    // clipboard itself hears that a paste happened; nothing pastes nothing.
    static std::vector<std::uint8_t> bytes(const Clipboard& clipboard, bool bracketed);
};

} // namespace lumvane
