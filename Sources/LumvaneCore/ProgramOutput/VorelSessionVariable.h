#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumvane {

// The vorel agent names its conversation by setting the terminal user variable vorel_session
// (OSC 1337 "SetUserVar=vorel_session=" followed by the id in base64); the session keeps the id
// so that it can resume the conversation.
struct VorelSessionVariable {
    struct Id {
        std::string text;
        friend bool operator==(const Id&, const Id&) = default;
    };
    // Set to nothing: the id is to be forgotten.
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    std::variant<Id, Empty> value;

    static VorelSessionVariable id(std::string text) { return {Id{std::move(text)}}; }
    static VorelSessionVariable empty() { return {Empty{}}; }
    friend bool operator==(const VorelSessionVariable&, const VorelSessionVariable&) = default;

    // The most UTF-8 bytes an id may have.
    static constexpr std::size_t idLimit = 256;

    // Takes the content of an OSC 1337 (the bytes after "1337;"); none when it sets another
    // variable or its value is not acceptable.
    static std::optional<VorelSessionVariable> parse(std::string_view content);
    // Whether a text can be kept as an id: it is later passed to the agent to resume with and
    // stored with the session, so it is short, valid UTF-8 and holds no controls and no backslash.
    static bool isValid(std::string_view text);
};

} // namespace lumvane
