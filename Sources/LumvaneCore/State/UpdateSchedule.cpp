/*
 * Works out when the next automatic check is due and keeps the settings behind it in a JSON file.
 * load goes from StateFile::read through a non-throwing parse to decoded; save goes from encoded
 * through StateFile's own encoding to its write.
 */
#include "LumvaneCore/State/UpdateSchedule.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/JsonInteger.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

namespace {

constexpr std::string_view automaticKey = "automaticallyChecks";
constexpr std::string_view lastCheckKey = "lastCheck";

} // namespace

std::optional<UpdateSchedule::Clock::time_point> UpdateSchedule::nextCheck(Clock::time_point started,
                                                                           Clock::time_point now) const {
    if (!automatic) return std::nullopt;
    const auto earliest = started + startDelay;
    if (!lastCheck) return earliest;
    // Started at 12:00 with a last check at 11:00 the day before, the interval ends at 11:00 but
    // the answer is 12:01. With a last check at 11:30 today it is 11:30 tomorrow.
    return std::max(earliest, std::min(*lastCheck, now) + interval);
}

UpdateSchedule UpdateSchedule::decoded(const nlohmann::json& stored) {
    UpdateSchedule schedule;
    if (!stored.is_object()) return schedule;
    // Each field is read on its own, so a value of the wrong type costs only that field its stored
    // setting.
    if (const auto flag = stored.find(automaticKey); flag != stored.end() && flag->is_boolean())
        schedule.automatic = flag->get<bool>();
    if (const auto last = stored.find(lastCheckKey); last != stored.end())
        if (const auto seconds = JsonInteger::read(*last))
            schedule.lastCheck = Clock::time_point(std::chrono::seconds(*seconds));
    return schedule;
}

nlohmann::json UpdateSchedule::encoded() const {
    nlohmann::json stored = {{automaticKey, automatic}};
    // Without a last check the key is left out; fractions of a second are dropped.
    if (lastCheck)
        stored[lastCheckKey] = std::chrono::duration_cast<std::chrono::seconds>(lastCheck->time_since_epoch()).count();
    return stored;
}

UpdateSchedule UpdateSchedule::load(const std::string& path) {
    const auto reading = StateFile::read(path);
    if (reading.found != StateFile::Reading::Found::contents) return UpdateSchedule();
    return decoded(nlohmann::json::parse(reading.bytes, nullptr, false));
}

bool UpdateSchedule::save(const std::string& path) const {
    const auto bytes = StateFile::encoded(encoded(), StateFile::Slashes::escaped);
    return bytes && StateFile::write(*bytes, path);
}

} // namespace lumvane
