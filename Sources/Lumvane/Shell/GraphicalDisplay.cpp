/*
 * Initialises GTK and returns none on success, or a line of text telling why no display could be
 * opened.
 */
#include "Lumvane/Shell/GraphicalDisplay.h"

#include <cstdlib>
#include <vector>

#include <gtk/gtk.h>

namespace lumvane {

namespace {

std::optional<std::string> setVariable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty value counts as unset.
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

std::optional<std::string> GraphicalDisplay::open() {
    std::vector<std::string> named;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const auto value = setVariable(name))
            named.push_back(*value);
    if (named.empty())
        return "Lumvane needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (gtk_init_check())
        return std::nullopt;
    // With WAYLAND_DISPLAY as wayland-0 and DISPLAY as :0, the line ends "cannot open wayland-0
    // nor :0"; named is not empty here, so front is valid.
    std::string line = "Lumvane needs a graphical display: cannot open " + named.front();
    for (std::size_t i = 1; i < named.size(); ++i)
        line += " nor " + named[i];
    return line;
}

} // namespace lumvane
