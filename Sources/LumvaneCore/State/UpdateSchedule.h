#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// When the updater checks by itself: daily, never sooner than a minute after the start, and only
// while the person has left automatic checks on. Kept in "update.json" of the state folder.
struct UpdateSchedule {
    using Clock = std::chrono::system_clock;

    bool automatic = true;
    std::optional<Clock::time_point> lastCheck; // the last check that reached the feed

    static constexpr std::string_view fileName = "update.json";
    static constexpr std::chrono::hours interval{24};
    static constexpr std::chrono::seconds startDelay{60};

    // The moment of the next automatic check, for a program started at the given moment; none
    // while checks are off. A last check in the future (a clock set back) counts as now, so a
    // wrong clock cannot stop the checks for long.
    std::optional<Clock::time_point> nextCheck(Clock::time_point started, Clock::time_point now) const;

    // The stored form; anything unreadable reads as the defaults.
    static UpdateSchedule decoded(const nlohmann::json& stored);
    nlohmann::json encoded() const;
    // Reads and writes the state folder's file.
    static UpdateSchedule load(const std::string& path);
    bool save(const std::string& path) const;

    friend bool operator==(const UpdateSchedule&, const UpdateSchedule&) = default;
};

} // namespace lumvane
