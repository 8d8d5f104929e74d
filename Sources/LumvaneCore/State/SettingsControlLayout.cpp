/*
 * Sizes and places the settings window's drawn controls, and translates a press into the section,
 * text size or interface size it asks for. The stepper and scale hit tests reuse the rectangle
 * methods, so changing a well or cell moves its press area too. Fixed margins are added after
 * scaling and are not scaled themselves.
 */
#include "LumvaneCore/State/SettingsControlLayout.h"

#include <cmath>

namespace lumvane {

namespace {

constexpr std::size_t sectionCount = SettingsWalk::allSections.size();

std::size_t indexOf(SettingsWalk::Section section) {
    for (std::size_t index = 0; index < sectionCount; ++index)
        if (SettingsWalk::allSections[index] == section)
            return index;
    // A section that is not in allSections falls back to the first row.
    return 0;
}

} // namespace

Size SettingsControlLayout::sectionListSize() const {
    return {scaled(160), sectionRowHeight() * static_cast<double>(sectionCount)};
}

Rect SettingsControlLayout::sectionRow(std::size_t index, double width) const {
    return {0, static_cast<double>(index) * sectionRowHeight(), width, sectionRowHeight()};
}

Rect SettingsControlLayout::pill(SettingsWalk::Section section, double width) const {
    const Rect row = sectionRow(indexOf(section), width);
    return {pillInset, row.y, width - 2 * pillInset, row.height};
}

std::optional<SettingsWalk::Section> SettingsControlLayout::sectionAt(double y) const {
    const double row = std::trunc(y / sectionRowHeight());
    // The range test comes before the cast and also refuses NaN, which fails both comparisons.
    if (!(row >= 0 && row < static_cast<double>(sectionCount)))
        return std::nullopt;
    return SettingsWalk::allSections[static_cast<std::size_t>(row)];
}

Size SettingsControlLayout::stepperSize() const {
    // Each part is scaled separately because each is rounded separately: at 125 % the wells, text
    // and gaps come to 66 + 68 + 10 = 144, whereas scaling their sum of 114 would give 143.
    return {2 * scaled(26) + scaled(54) + 2 * scaled(4) + 2 * margin, scaled(26) + 2 * margin};
}

Rect SettingsControlLayout::minusWell() const { return {margin, margin, scaled(26), scaled(26)}; }

Rect SettingsControlLayout::plusWell(double width) const {
    return {width - margin - scaled(26), margin, scaled(26), scaled(26)};
}

std::vector<TerminalTextSize> SettingsControlLayout::stepperReports(Point point, TerminalTextSize shown,
                                                                    double width) const {
    std::vector<TerminalTextSize> reports;
    if (minusWell().contains(point))
        reports.push_back(TerminalTextSize(shown.points() - 1));
    // Not an alternative to the first test: in a control too narrow to keep the wells apart, one
    // press can report both sizes.
    if (plusWell(width).contains(point))
        reports.push_back(TerminalTextSize(shown.points() + 1));
    return reports;
}

std::string SettingsControlLayout::sizeText(TerminalTextSize size) { return std::to_string(size.points()) + " pt"; }

Rect SettingsControlLayout::scaleCell(std::size_t index, Rect bounds) {
    const Rect inner = bounds.insetBy(margin);
    const double width = inner.width / static_cast<double>(InterfaceScale::steps.size());
    // std::round takes halves away from zero.
    const double left = std::round(inner.x + width * static_cast<double>(index));
    // The right edge uses the same formula as the next cell's left edge, so rounding leaves no gap
    // or overlap. An inside from 4 to 158 has edges 4, 35, 66, 96, 127 and 158, making the middle
    // cell 30 wide and the others 31.
    const double right = std::round(inner.x + width * static_cast<double>(index + 1));
    return {left, inner.y, right - left, inner.height};
}

std::optional<InterfaceScale> SettingsControlLayout::scaleAt(Point point, Rect bounds) {
    for (std::size_t index = 0; index < InterfaceScale::steps.size(); ++index)
        if (scaleCell(index, bounds).contains(point))
            return InterfaceScale{InterfaceScale::steps[index]};
    return std::nullopt;
}

Size SettingsControlLayout::buttonSize(double titleWidth) const {
    // The title's width is already measured at the current size, so it is only rounded up, which
    // keeps a fractional width from being cut short.
    return {std::ceil(titleWidth) + 2 * scaled(12) + 2 * margin, scaled(26) + 2 * margin};
}

Size SettingsControlLayout::switchSize(Size natural) const {
    return {scaled(natural.width) + 2 * margin, scaled(natural.height) + 2 * margin};
}

} // namespace lumvane
