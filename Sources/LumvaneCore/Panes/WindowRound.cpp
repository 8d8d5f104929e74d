/*
 * Keeps windows as a recency list: one that comes forward moves to the front, a closed one drops
 * out, and next rotates. Both cameForward and next also record the new front in keyBeforeSettings
 * unless it is settings. Choosing who gets the keyboard only reads the list.
 */
#include "LumvaneCore/Panes/WindowRound.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

bool removing(std::vector<WindowRound::Window>& order, const WindowRound::Window& window) {
    auto end = std::remove(order.begin(), order.end(), window);
    bool changed = end != order.end();
    order.erase(end, order.end());
    return changed;
}

} // namespace

bool WindowRound::cameForward(const Window& window) {
    // The whole round is compared, not just the order: after session 7 closes and leaves main
    // alone, bringing main forward keeps the order but changes keyBeforeSettings from 7 to main,
    // which counts as a change.
    const auto before = *this;
    removing(order, window);
    order.insert(order.begin(), window);
    if (!window.isSettings()) keyBeforeSettings = window;
    return *this != before;
}

bool WindowRound::closed(std::uint64_t sessionWindow) {
    return removing(order, Window::session(sessionWindow));
}

bool WindowRound::settingsClosed() {
    return removing(order, Window::settings());
}

std::optional<WindowRound::Window> WindowRound::next() {
    if (order.size() < 2) return std::nullopt;
    // An order of main, 7, 9 becomes 7, 9, main, so repeated calls reach every window before one
    // repeats.
    std::rotate(order.begin(), order.begin() + 1, order.end());
    const auto& front = order.front();
    if (!front.isSettings()) keyBeforeSettings = front;
    return front;
}

std::optional<WindowRound::Window> WindowRound::keyboardAfterSettings(
    const Window& previous, const std::function<bool(const Window&)>& isVisible) const {
    // The previous window is not looked up in the order, so only isVisible can turn down one that
    // has closed.
    if (!previous.isSettings() && isVisible(previous)) return previous;
    if (isVisible(Window::main())) return Window::main();
    for (const auto& window : order) {
        if (window.asSession() && isVisible(window)) return window;
    }
    return std::nullopt;
}

} // namespace lumvane

std::size_t std::hash<lumvane::WindowRound::Window>::operator()(const lumvane::WindowRound::Window& window) const noexcept {
    std::size_t seed = window.value.index();
    if (const auto* session = window.asSession()) lumvane::hashCombine(seed, session->id);
    return seed;
}

std::size_t std::hash<lumvane::WindowRound>::operator()(const lumvane::WindowRound& round) const noexcept {
    std::size_t seed = round.order.size();
    for (const auto& window : round.order) lumvane::hashCombine(seed, window);
    lumvane::hashCombine(seed, round.keyBeforeSettings);
    return seed;
}
