/*
 * Turns a keymap and the answers given for actions into the content of the shortcut help: a note,
 * a set of daily tiles and quieter sections grouped by object. The constructor bundles its
 * arguments once and hands them to the helpers, which cut lists of actions into runs of keys with
 * the same modifiers and word one line for each run. Both static tables feed that same path, and a
 * list already shown as tiles is left out of the sections.
 */
#include "LumvaneCore/Commands/ShortcutHelp.h"

#include <algorithm>

#include "LumvaneCore/Commands/CommandContext.h"
#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

using Line = ShortcutHelp::Line;
using Object = ShortcutHelp::Object;
using LineActions = ShortcutHelp::LineActions;

// What the situation changes of the titles, and the answers that change them further.
struct Inputs {
    // These are references, so an Inputs must not outlive the constructor arguments it is built
    // from.
    const Keymap& keymap;
    const ShortcutHelp::Answers& answers;
    const KeyLabels& labels;
    ActionSituation situation;

    // Null means that no answer was given for the action; the callers then fall back to the
    // situation or add nothing.
    const CommandAnswer* answer(Action action) const {
        const auto found = answers.find(action);
        return found == answers.end() ? nullptr : &found->second;
    }
    // A given answer's own title wins over the one derived from the situation.
    std::string title(Action action) const {
        if (const CommandAnswer* given = answer(action)) return given->title();
        return std::string(lumvane::title(action, situation));
    }
    // Nullopt stands both for an action without an answer and for an answer without a reason.
    std::optional<std::string> reason(Action action) const {
        const CommandAnswer* given = answer(action);
        return given ? given->reason() : std::nullopt;
    }
};

// The run follows the order of allActions without sorting. lineOf takes its first and last keys as
// the ends of a range, so that order has to follow the positions.
LineActions numbered(bool sessions) {
    LineActions run;
    for (const Action action : allActions)
        if (sessions ? sessionPosition(action).has_value() : workspacePosition(action).has_value()) run.push_back(action);
    return run;
}

std::string joinedWith(const std::vector<std::string>& texts, std::string_view between) {
    std::string joined;
    for (const std::string& text : texts) {
        // Compares addresses rather than text, so a later string that equals the first still gets
        // its separator.
        if (&text != &texts.front()) joined += between;
        joined += text;
    }
    return joined;
}

std::vector<std::string> glyphsOf(const Key& key) {
    std::vector<std::string> glyphs;
    for (const std::string_view glyph : key.modifiers.glyphs()) glyphs.emplace_back(glyph);
    return glyphs;
}

// One line of a run of equally modified keys.
Line lineOf(const std::vector<std::pair<Action, Key>>& group, const Inputs& in) {
    // The group must not be empty. linesOf keeps to this by adding a key to each group as soon as
    // it opens it.
    const auto& [first, firstKey] = group.front();
    Line line;
    std::vector<std::string> spoken;
    for (const auto& [action, key] : group) {
        line.actions.push_back(action);
        spoken.push_back(in.labels.accessibility(key));
    }
    line.bindingHelp = joinedWith(spoken, "; ");
    // The first action speaks for the whole run; the scopes of the others are not looked at.
    if (const CommandAnswer* given = in.answer(first)) line.scope = given->scope();

    const std::string& firstCap = in.labels.keycap(firstKey.key);
    if (group.size() == 1) {
        // A key without a keycap leaves the chord empty, while bindingHelp still carries its
        // accessibility text.
        if (!firstCap.empty()) line.chord = {glyphsOf(firstKey), {firstCap}};
        line.title = in.title(first);
        return line;
    }
    // Looking at the first action is enough, because numbered gathers either session or workspace
    // actions into a list.
    const bool rows = sessionPosition(first).has_value();
    if (rows || workspacePosition(first)) {
        // Only the two end keys are shown, so a run whose keycaps go from 1 to 9 reads "1–9" after
        // a single set of modifiers.
        line.chord = {glyphsOf(firstKey), {firstCap + "\u2013" + in.labels.keycap(group.back().second.key)}};
        line.title = rows ? "Go to row 1\u20139 in main window" : "Go to workspace 1\u20139 in main window";
        return line;
    }
    std::vector<std::string> titles;
    for (const auto& [action, key] : group) {
        line.chord.keys.push_back(in.labels.keycap(key.key));
        titles.push_back(in.title(action));
    }
    line.chord.modifiers = glyphsOf(firstKey);
    line.title = ShortcutHelp::joined(titles);
    return line;
}

// The bound actions of one list, one line per run of keys with the same modifiers.
std::vector<Line> linesOf(const LineActions& list, const Inputs& in) {
    std::vector<std::vector<std::pair<Action, Key>>> groups;
    for (const Action action : list) {
        const auto key = in.keymap[action];
        // An unbound action is passed over without ending the run, so its neighbours on either
        // side can still share a line.
        if (!key) continue;
        // A key joins the run only when it has the modifiers of the key before it and both have a
        // keycap, since a blank one would leave a hole in the chord. Thus biggerText and
        // smallerText make one line when bound with the same modifiers, and two otherwise.
        const bool joins = !groups.empty() && groups.back().back().second.modifiers == key->modifiers &&
                           !in.labels.keycap(groups.back().back().second.key).empty() &&
                           !in.labels.keycap(key->key).empty();
        if (!joins) groups.emplace_back();
        groups.back().emplace_back(action, *key);
    }
    std::vector<Line> lines;
    for (const auto& group : groups) lines.push_back(lineOf(group, in));
    return lines;
}

// The answer for closing is read only for its context, which tells the window in front. Without
// that answer the result is false.
bool settingsInFront(const Inputs& in) {
    const CommandAnswer* close = in.answer(Action::closeSession);
    return close && close->context().window.isSettings();
}

std::optional<std::string> firstReason(std::initializer_list<Action> actions, const Inputs& in) {
    for (const Action action : actions)
        if (auto reason = in.reason(action)) return reason;
    return std::nullopt;
}

// The order of the steps is the priority: a focus refusal, from the first action in allActions
// that has one, then the note of the header stood on, then the first reason for closing, joining
// or separating. Only one of them is returned.
std::optional<std::string> refusalNote(const std::optional<ProjectClosing::OnHeader>& standingOn, const Inputs& in) {
    for (const Action action : allActions) {
        const CommandAnswer* given = in.answer(action);
        if (!given) continue;
        if (auto refusal = given->context().localFocusRefusal(action)) return refusal;
    }
    if (standingOn) {
        if (auto note = standingOn->note(in.keymap, in.labels)) return note;
    }
    return firstReason({Action::closeSession, Action::joinRows, Action::separateSession}, in);
}

std::optional<std::string> noteOf(const std::optional<ProjectClosing::OnHeader>& standingOn, const Inputs& in) {
    if (settingsInFront(in)) return std::nullopt;
    std::vector<std::string> parts;
    const CommandAnswer* opening = in.answer(Action::newSession);
    // The scope is given only when the window is not the main one. It gets a full stop here
    // because the parts are run together as sentences.
    if (opening && !opening->context().window.isMain() && opening->scope()) parts.push_back(*opening->scope() + ".");
    if (auto refusal = refusalNote(standingOn, in)) parts.push_back(std::move(*refusal));
    // While the list holds the keyboard find is refused in the same words: they are said once.
    if (auto find = in.reason(Action::findInTerminal); find && std::find(parts.begin(), parts.end(), *find) == parts.end())
        parts.push_back(std::move(*find));
    if (parts.empty()) return std::nullopt;
    return joinedWith(parts, " ");
}

std::vector<std::string> notesOf(Object object, const std::string& palette, const Inputs& in) {
    const std::string inPalette = " \u2014 in " + palette;
    switch (object) {
    case Object::session:
        return {"Adjust pane dividers" + inPalette,
                "At a divider: arrows Adjust \u00B7 Shift 5% \u00B7 Tab Next \u00B7 Return Done \u00B7 Esc Cancel"};
    case Object::go: return {};
    case Object::project:
        return {"Project settings" + inPalette,
                "In the session list: \u2190 Collapse \u00B7 \u2192 Expand \u00B7 Space Toggle",
                "Focus session list" + inPalette};
    case Object::workspace: return {"New workspace \u00B7 Workspace settings" + inPalette};
    case Object::text: {
        std::vector<std::string> notes{"In Find: Return Next \u00B7 Shift-Return Previous \u00B7 Esc Close"};
        // noteOf already gives the reason for find itself, so a reason for stepping is added only
        // when find has none. Next and previous add one note at the most.
        if (!in.reason(Action::findInTerminal) && !settingsInFront(in)) {
            if (auto step = firstReason({Action::findNextInTerminal, Action::findPreviousInTerminal}, in))
                notes.push_back(std::move(*step));
        }
        return notes;
    }
    case Object::window:
        return {"Adjust sidebar width" + inPalette, "In Settings: Tab moves, arrows change, Space or Return acts."};
    }
    return {};
}

// The fallback name keeps the sentences built around it readable when the palette is unbound or
// its key has no text.
std::string paletteChord(const Inputs& in) {
    const auto key = in.keymap[Action::commandPalette];
    std::string text = key ? in.labels.text(*key) : std::string();
    return text.empty() ? "Command palette" : text;
}

std::vector<std::string> wordsOf(const std::string& title) {
    std::vector<std::string> words;
    std::size_t position = 0;
    // The last word has no space after it, so a failed find is clamped to the end, and the
    // position then passes the size and ends the loop. Repeated spaces give no empty words: "Go
    // to" yields "Go" and "to".
    while (position <= title.size()) {
        const std::size_t end = std::min(title.find(' ', position), title.size());
        if (end > position) words.push_back(title.substr(position, end - position));
        position = end + 1;
    }
    return words;
}

void hashLine(std::size_t& seed, const Line& line) {
    for (const std::string& glyph : line.chord.modifiers) hashCombine(seed, glyph);
    for (const std::string& key : line.chord.keys) hashCombine(seed, key);
    hashCombine(seed, line.title);
    for (const Action action : line.actions) hashCombine(seed, action);
    hashCombine(seed, line.scope);
    hashCombine(seed, line.bindingHelp);
}

} // namespace

std::string_view title(ShortcutHelp::Object object) {
    switch (object) {
    case Object::session: return "Session";
    case Object::go: return "Go";
    case Object::project: return "Project";
    case Object::workspace: return "Workspace";
    case Object::text: return "Text";
    case Object::window: return "Window";
    }
    return {};
}

// Modifiers are written once and without separators, so ⌘ with the keys ← and → reads "⌘←/→".
std::string ShortcutHelp::Chord::text() const {
    std::string text;
    for (const std::string& glyph : modifiers) text += glyph;
    return text + joinedWith(keys, "/");
}

std::string ShortcutHelp::Line::accessibilityLabel() const {
    std::string label = title;
    if (scope) label.append(". ").append(*scope);
    return label.append(". ").append(bindingHelp);
}

// Each inner list names actions that may share a line; linesOf still splits them when their
// modifiers differ. The table is built on the first call and keeps the order in which sections and
// lines appear.
const std::vector<std::pair<Object, std::vector<LineActions>>>& ShortcutHelp::order() {
    using enum Action;
    static const std::vector<std::pair<Object, std::vector<LineActions>>> table{
        {Object::session,
         {{newSession}, {newSessionRight}, {newSessionDown}, {newSessionRightChoosing}, {newSessionDownChoosing},
          numbered(true), {previousSession, nextSession}, {goToWaitingSession}, {stopSession}, {closeSession},
          {chooseSessionKind}, {detachSession}, {joinRows}, {separateSession}, {renameSession}, {copySessionID},
          {moveUp, moveDown}}},
        {Object::go, {{focusPaneLeft, focusPaneRight}, {focusPaneUp, focusPaneDown}}},
        {Object::project, {{newProject}, {projectSettings}}},
        {Object::workspace,
         {numbered(false), {previousWorkspace, nextWorkspace}, {newWorkspace}, {workspaceSettings}}},
        {Object::text,
         {{copy}, {paste}, {selectAll}, {biggerText, smallerText}, {actualSize}, {findInTerminal},
          {findNextInTerminal}, {findPreviousInTerminal}}},
        {Object::window, {{commandPalette}, {toggleSidebar}, {toggleFullScreen}, {nextWindow}, {settings},
                          {shortcutMap}, {quit}}},
    };
    return table;
}

// A list here has to equal one in order() as a whole, with the same actions in the same sequence.
// Were previousSession to stand here alone, the pair in order() would no longer match and its line
// would appear in the sections as well.
const std::vector<LineActions>& ShortcutHelp::daily() {
    using enum Action;
    static const std::vector<LineActions> table{
        {newSession},  numbered(true),  {previousSession, nextSession}, {goToWaitingSession},
        {stopSession}, {closeSession},    {commandPalette},               {toggleSidebar},
    };
    return table;
}

ShortcutHelp::ShortcutHelp(const Keymap& keymap, const std::optional<ProjectClosing::OnHeader>& standingOn,
                           bool inFullScreen, bool sessionStopped, const Answers& answers, const KeyLabels& labels) {
    const Inputs in{keymap, answers, labels, ActionSituation{standingOn.has_value(), inFullScreen, sessionStopped, false}};
    note = noteOf(standingOn, in);
    for (const LineActions& tile : daily()) {
        for (Line& line : linesOf(tile, in)) tiles.push_back(std::move(line));
    }
    // Without bindings there are no lines either, so dropping the notes leaves every section empty
    // and quiet ends up with nothing in it.
    const bool bound = !keymap.bindings().empty();
    const std::string palette = paletteChord(in);
    for (const auto& [object, lists] : order()) {
        Section section{object, {}, bound ? notesOf(object, palette, in) : std::vector<std::string>{}};
        for (const LineActions& list : lists) {
            if (std::find(daily().begin(), daily().end(), list) != daily().end()) continue;
            for (Line& line : linesOf(list, in)) section.lines.push_back(std::move(line));
        }
        if (!section.lines.empty() || !section.notes.empty()) quiet.push_back(std::move(section));
    }
    if (bound) quiet.push_back(Section{std::nullopt, {}, {"More commands and places in " + palette + "."}});
}

int ShortcutHelp::tilesAcross(int count, double width, double gap, double least, double chord, double side) {
    // Up to four tiles stay in one row whatever the width, and a count of 0 gives 0.
    if (count < 5) return count;
    // The width of one tile when four share the row with three gaps. With a width of 830 and a gap
    // of 10 it is 200, so a chord and side of 204 together do not fit; half the row is 410, which
    // gives 2. From five tiles on, the result is 4, 2 or 1.
    const double quarter = (width - 3 * gap) * 0.25;
    if (least <= quarter && chord + side <= quarter) return 4;
    return chord + side <= (width - gap) * 0.5 ? 2 : 1;
}

// Merges titles by saying the words they share at the start and at the end once. "Previous
// session" and "Next session" share no first word and one last word, which leaves the middles
// "Previous" and "next" and gives "Previous / next session".
std::string ShortcutHelp::joined(const std::vector<std::string>& titles) {
    if (titles.empty()) return {};
    std::vector<std::vector<std::string>> words;
    for (const std::string& title : titles) words.push_back(wordsOf(title));
    std::size_t fewest = words.front().size();
    for (const auto& title : words) fewest = std::min(fewest, title.size());
    const auto& first = words.front();
    const auto allShare = [&](auto wordAt) {
        return std::all_of(words.begin(), words.end(), [&](const auto& title) { return wordAt(title) == wordAt(first); });
    };
    std::size_t prefix = 0;
    while (prefix < fewest && allShare([&](const auto& title) { return title[prefix]; })) ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only words the prefix has left in the shortest title. Otherwise "Go"
    // beside "Go to Go" would count its one word at both ends, and the range of its middle would
    // run backwards.
    while (suffix < fewest - prefix && allShare([&](const auto& title) { return title[title.size() - 1 - suffix]; }))
        ++suffix;

    std::vector<std::string> middles;
    for (const auto& title : words) {
        std::vector<std::string> middle(title.begin() + static_cast<std::ptrdiff_t>(prefix),
                                        title.end() - static_cast<std::ptrdiff_t>(suffix));
        std::string text = joinedWith(middle, " ");
        // With no shared prefix a later middle begins its own title with a capital, which would
        // stand in mid-sentence after the slash. Only the first grapheme is lowered, and the rest
        // is kept by its byte length.
        if (&title != &first && prefix == 0 && !text.empty()) {
            const std::string head = UnicodeText::prefixGraphemes(text, 1);
            text = UnicodeText::lowercased(head) + text.substr(head.size());
        }
        middles.push_back(std::move(text));
    }
    std::vector<std::string> parts(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(prefix));
    // Titles that differ in nothing leave no middle, and no space for one.
    if (std::any_of(middles.begin(), middles.end(), [](const std::string& middle) { return !middle.empty(); }))
        parts.push_back(joinedWith(middles, " / "));
    parts.insert(parts.end(), first.end() - static_cast<std::ptrdiff_t>(suffix), first.end());
    return joinedWith(parts, " ");
}

} // namespace lumvane

// hashLine sits in an unnamed namespace inside lumvane, so this definition can name it only from
// within the same source file.
std::size_t std::hash<lumvane::ShortcutHelp>::operator()(const lumvane::ShortcutHelp& help) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, help.note);
    for (const auto& line : help.tiles) lumvane::hashLine(seed, line);
    for (const auto& section : help.quiet) {
        lumvane::hashCombine(seed, section.object);
        for (const auto& line : section.lines) lumvane::hashLine(seed, line);
        for (const auto& note : section.notes) lumvane::hashCombine(seed, note);
    }
    return seed;
}
