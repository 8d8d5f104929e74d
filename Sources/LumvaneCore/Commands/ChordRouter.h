#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "LumvaneCore/Commands/ChordReader.h"

namespace lumvane {

// Routes a chord through the key map alone, for a caller that knows whether a panel is in front and
// whether the press is a repeat, and can perform actions.
struct ChordRouter {
    struct Routing {
        // The chord was the application's and is dealt with.
        struct Handled {
            friend bool operator==(const Handled&, const Handled&) = default;
        };
        // The chord's action was not carried out.
        struct Declined {
            Action action;
            friend bool operator==(const Declined&, const Declined&) = default;
        };
        struct NotOurs {
            friend bool operator==(const NotOurs&, const NotOurs&) = default;
        };

        std::variant<Handled, Declined, NotOurs> value;

        static Routing handled() { return {Handled{}}; }
        static Routing declined(Action action) { return {Declined{action}}; }
        static Routing notOurs() { return {NotOurs{}}; }
        friend bool operator==(const Routing&, const Routing&) = default;
    };

    explicit ChordRouter(Keymap keymap) : reader{std::move(keymap)} {}

    ChordReader reader;

    // `perform` runs the action and says whether it was carried out.
    template <typename Perform>
    Routing route(const std::optional<Key>& key, bool panelInFront, bool isARepeat, Perform&& perform) const {
        const std::optional<Action> action = actionOf(key);
        if (!action)
            return Routing::notOurs();
        if (const auto early = routeWithoutPerforming(*action, panelInFront, isARepeat))
            return *early;
        return std::invoke(std::forward<Perform>(perform), *action) ? Routing::handled() : Routing::declined(*action);
    }

private:
    std::optional<Action> actionOf(const std::optional<Key>& key) const;
    // The answer when the action is not to be performed; none when it is.
    static std::optional<Routing> routeWithoutPerforming(Action action, bool panelInFront, bool isARepeat);
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ChordRouter::Routing> {
    std::size_t operator()(const lumvane::ChordRouter::Routing& routing) const noexcept;
};
