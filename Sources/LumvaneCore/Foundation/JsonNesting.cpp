/*
 * Parses JSON text under a depth limit that a parser callback enforces.
 */
#include "LumvaneCore/Foundation/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace lumvane {

nlohmann::json JsonNesting::parsed(std::string_view bytes, int deepest) {
    bool tooDeep = false;
    auto limit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth <= deepest) return true;
        tooDeep = true;
        return false;
    };
    auto value = nlohmann::json::parse(bytes.begin(), bytes.end(), limit, /*allow_exceptions=*/false);
    // A false from the callback drops only the value concerned, so the flag is needed to refuse
    // the whole document.
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

} // namespace lumvane
