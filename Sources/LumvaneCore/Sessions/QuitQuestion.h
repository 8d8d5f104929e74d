#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Sessions/SessionState.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// What the quit sheet says: how many sessions quitting would end, the first few of them, and the
// words around them.
struct QuitQuestion {
    // One running session; lists identify it by its id.
    struct Row {
        Uuid id;
        SessionState state = SessionState::idle;
        std::string title;
        std::string project; // the project's name, empty when none
        friend bool operator==(const Row&, const Row&) = default;
    };

    // The most rows shown.
    static constexpr std::size_t shown = 4;

    std::size_t count = 0;
    std::vector<Row> rows;
    std::size_t more = 0; // how many were left out of rows
    std::string heading;
    std::string line;

    // All the sessions quitting would end, in the order to list them, and the verb of the quit
    // ("Quitting", "Updating").
    QuitQuestion(std::vector<Row> all, std::string_view verb);

    // "and N more" under the rows, when any were left out.
    std::optional<std::string> remainder() const;

    friend bool operator==(const QuitQuestion&, const QuitQuestion&) = default;
};

} // namespace lumvane
