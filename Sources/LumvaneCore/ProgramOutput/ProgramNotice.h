#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace lumvane {

// Desktop notices (OSC 777 "notify", OSC 9 with plain text) and the progress form of OSC 9
// ("4;" state ";" value) that several terminals understand. Payloads are the bytes after the
// command number and its ";", up to the terminator.
struct ProgramNotice {
    enum class ProgressState { remove = 0, set = 1, error = 2, indeterminate = 3, pause = 4 };
    static constexpr std::array allProgressStates{ProgressState::remove, ProgressState::set, ProgressState::error,
                                                  ProgressState::indeterminate, ProgressState::pause};

    struct Progress {
        ProgressState state = ProgressState::remove;
        // 0 to 100; always none for remove.
        std::optional<std::uint8_t> value{};
        friend bool operator==(const Progress&, const Progress&) = default;
    };

    struct Parsed {
        struct Notice {
            friend bool operator==(const Notice&, const Notice&) = default;
        };
        struct Ignored {
            friend bool operator==(const Ignored&, const Ignored&) = default;
        };
        std::variant<Progress, Notice, Ignored> value;

        static Parsed progress(Progress progress) { return {progress}; }
        static Parsed notice() { return {Notice{}}; }
        static Parsed ignored() { return {Ignored{}}; }
        friend bool operator==(const Parsed&, const Parsed&) = default;
    };

    // A notice when the first field is "notify"; the title and body are not read.
    static Parsed osc777(std::string_view payload);
    // Progress, else a notice for any UTF-8 text that is not one of the numbered commands other
    // terminals put under OSC 9.
    static Parsed osc9(std::string_view payload);

    // 0 to 4; none for any other number.
    static std::optional<ProgressState> progressState(int raw);
};

int rawValue(ProgramNotice::ProgressState state);

} // namespace lumvane
