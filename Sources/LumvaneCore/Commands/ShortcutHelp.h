#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/CommandAnswer.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Sessions/ProjectClosing.h"

namespace lumvane {

// What the keyboard reference shows: a note, the daily tiles and the quieter sections below them.
// Worked out afresh from the key map, the layout's labels and the answers of the present context, so
// it names the same titles and refusals as the menus and the palette; a line is shown only for keys
// that exist, and commands without a key are pointed to the palette.
struct ShortcutHelp {
    // What a section is about.
    enum class Object { session, go, project, workspace, text, window };
    static constexpr std::array allObjects{Object::session, Object::go,   Object::project,
                                           Object::workspace, Object::text, Object::window};

    struct Chord {
        std::vector<std::string> modifiers; // glyphs
        std::vector<std::string> keys;      // key cap texts

        // The glyphs, then the keys joined by "/".
        std::string text() const;
        friend bool operator==(const Chord&, const Chord&) = default;
    };

    struct Line {
        Chord chord; // may be empty
        std::string title;
        std::vector<Action> actions;
        std::optional<std::string> scope;
        std::string bindingHelp; // every key spoken, joined by "; "

        std::string accessibilityLabel() const;
        friend bool operator==(const Line&, const Line&) = default;
    };

    struct Section {
        std::optional<Object> object; // none for the closing section
        std::vector<Line> lines;
        std::vector<std::string> notes;
        friend bool operator==(const Section&, const Section&) = default;
    };

    using LineActions = std::vector<Action>;
    using Answers = std::unordered_map<Action, CommandAnswer>;

    std::optional<std::string> note;
    std::vector<Line> tiles;
    std::vector<Section> quiet;

    // `standingOn` is the project header the selection stands on; `answers` may be empty.
    ShortcutHelp(const Keymap& keymap, const std::optional<ProjectClosing::OnHeader>& standingOn, bool inFullScreen,
                 bool sessionStopped, const Answers& answers, const KeyLabels& labels);

    // Each section's lists of line actions, in the order shown.
    static const std::vector<std::pair<Object, std::vector<LineActions>>>& order();
    // The lists shown as tiles, and so left out of their sections.
    static const std::vector<LineActions>& daily();

    // How many tiles stand in one row: all of fewer than five, else four, two or one.
    static int tilesAcross(int count, double width, double gap, double least, double chord, double side);
    // The titles as one, their shared leading and trailing words said once: "Bigger / smaller text".
    static std::string joined(const std::vector<std::string>& titles);

    friend bool operator==(const ShortcutHelp&, const ShortcutHelp&) = default;
};

std::string_view title(ShortcutHelp::Object object);

} // namespace lumvane

template <>
struct std::hash<lumvane::ShortcutHelp> {
    std::size_t operator()(const lumvane::ShortcutHelp& help) const noexcept;
};
