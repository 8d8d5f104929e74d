#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The title strip along the top of a pane card: the session's title and folder and the two
// buttons that open a session beside the pane, with the geometry that decides what fits.
struct PaneStrip {
    // The two square buttons: a new session to the right, and below.
    struct Buttons {
        Rect right;
        Rect down;
        friend bool operator==(const Buttons&, const Buttons&) = default;
    };
    // The drawn width of a text in the strip's font.
    using Measure = std::function<double(std::string_view text)>;

    std::string title;
    std::string folder; // the home folder written as "~"

    // The folder of the session, with the home folder at its start written as "~".
    PaneStrip(std::string title, std::string_view directory);
    PaneStrip(std::string title, std::string_view directory, std::string_view home);

    // The folder, unless it reads the same as the title, which then stands for both.
    std::optional<std::string> drawnFolder() const;

    // Centred on the line, 20 points square, 56 and 32 points left of the card's right edge.
    static Buttons buttons(double cardWidth, double line, const InterfaceScale& scale);
    // Two fifths of the card; none below 90 points, where no folder is drawn.
    static std::optional<double> folderRoom(double cardWidth, const InterfaceScale& scale);
    // The folder shortened from its start, one leading part at a time behind "…/", until it
    // fits; never below its last part. Measures the whole folder once, then at most one
    // candidate per part.
    static std::string folderFitted(std::string_view folder, double room, const Measure& measure);
    static bool keepsFolder(double name, double folder, double line, double gap);
    static bool drawsName(double room, double leastCut);

    friend bool operator==(const PaneStrip&, const PaneStrip&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::PaneStrip> {
    std::size_t operator()(const lumvane::PaneStrip& strip) const noexcept;
};
