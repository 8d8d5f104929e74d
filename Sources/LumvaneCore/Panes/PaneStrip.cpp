/*
 * Prepares the texts of a pane's title strip and works out which of them fit. The constructors
 * abbreviate the home folder once, so drawing, comparison and hashing work on the shortened
 * folder. The static helpers keep no state: the caller passes in widths, scale and the text
 * measure.
 */
#include "LumvaneCore/Panes/PaneStrip.h"

#include <vector>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {

namespace {

constexpr std::string_view cutMark = "\u2026/";

// Joins the parts from `first` on behind the cut mark, with a slash only between parts because the
// mark ends in one.
std::string cutBefore(const std::vector<std::string_view>& parts, std::size_t first) {
    std::string text(cutMark);
    for (std::size_t index = first; index < parts.size(); ++index) {
        if (index > first) text += '/';
        text += parts[index];
    }
    return text;
}

} // namespace

PaneStrip::PaneStrip(std::string title, std::string_view directory)
    : PaneStrip(std::move(title), directory, StandardPath::homeFolder()) {}

PaneStrip::PaneStrip(std::string title, std::string_view directory, std::string_view home)
    : title(std::move(title)), folder(StandardPath::abbreviatingHome(directory, home)) {}

std::optional<std::string> PaneStrip::drawnFolder() const {
    if (folder == title) return std::nullopt;
    return folder;
}

PaneStrip::Buttons PaneStrip::buttons(double cardWidth, double line, const InterfaceScale& scale) {
    const double side = scale.scaled(20);
    // The line is the vertical centre: at 18 with a side of 20, the top is 8.
    const double top = line - side / 2;
    return {Rect(cardWidth - scale.scaled(56), top, side, side), Rect(cardWidth - scale.scaled(32), top, side, side)};
}

std::optional<double> PaneStrip::folderRoom(double cardWidth, const InterfaceScale& scale) {
    const double room = 0.4 * cardWidth;
    // With a scaled minimum of 90, a card 200 wide offers 80 and gets none, while one of 250
    // offers 100.
    if (room < scale.scaled(90)) return std::nullopt;
    return room;
}

std::string PaneStrip::folderFitted(std::string_view folder, double room, const Measure& measure) {
    if (measure(folder) <= room) return std::string(folder);
    const std::vector<std::string_view> found = StandardPath::parts(folder);
    if (found.size() < 2) return std::string(folder);
    // Starts at 1 because the whole folder has already failed. Parts a, b and c give "…/b/c", then
    // "…/c".
    for (std::size_t first = 1; first < found.size(); ++first) {
        std::string candidate = cutBefore(found, first);
        if (measure(candidate) <= room) return candidate;
    }
    // Returned although it is too wide, so the caller must cope with text beyond `room`.
    return cutBefore(found, found.size() - 1);
}

bool PaneStrip::keepsFolder(double name, double folder, double line, double gap) { return folder + (name + gap) <= line; }

bool PaneStrip::drawsName(double room, double leastCut) { return leastCut <= room; }

} // namespace lumvane

std::size_t std::hash<lumvane::PaneStrip>::operator()(const lumvane::PaneStrip& strip) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, strip.title);
    lumvane::hashCombine(seed, strip.folder);
    return seed;
}
