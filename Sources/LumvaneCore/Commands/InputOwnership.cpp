/*
 * Decides who gets a key press from its code, the held modifiers, the focus and the key map.
 * path() looks up the bound action first and hands it to the rule of whatever holds the keyboard;
 * the check for unbound command chords builds on that answer. Key-ups and modifier changes are
 * judged without the key map. No state is kept between calls, so a result depends on the arguments
 * alone.
 */
#include "LumvaneCore/Commands/InputOwnership.h"

#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

constexpr std::uint16_t rightCommandCode = 54;
constexpr std::uint16_t leftCommandCode = 55;

// The few commands that must work whatever text field or panel has the keyboard.
bool reachesAppFromLocal(Action action) {
    switch (action) {
    case Action::quit:
    case Action::biggerText:
    case Action::smallerText:
    case Action::actualSize:
    case Action::settings: return true;
    default: return false;
    }
}

// Standard editing that a text field of the settings window does itself.
bool isStandardEditing(Action action) {
    return action == Action::copy || action == Action::paste || action == Action::selectAll;
}

// Cut, undo and redo, and caret movement: left to a settings text field while no binding takes them.
bool isStandardEditingKey(std::uint16_t code) {
    const auto key = physicalKey(code);
    if (!key)
        return false;
    switch (*key) {
    case PhysicalKey::x:
    case PhysicalKey::z:
    case PhysicalKey::leftArrow:
    case PhysicalKey::rightArrow:
    case PhysicalKey::upArrow:
    case PhysicalKey::downArrow: return true;
    default: return false;
    }
}

// A code that names no known physical key gives no action, so the rules below treat it like an
// unbound key.
std::optional<Action> boundAction(std::uint16_t code, Modifiers held, const Keymap& keymap) {
    const auto key = physicalKey(code);
    return key ? keymap.action(Key{*key, held}) : std::nullopt;
}

using Path = InputOwnership::Path;

// Other bindings stay with the control: under the standard map command-W gives local(), while
// command-Q gives app(quit).
Path localPath(std::optional<Action> action) {
    return action && reachesAppFromLocal(*action) ? Path::app(action) : Path::local();
}

// A binding wins even without command, and command keeps a press from the terminal even without a
// binding. Under the standard map control-C goes to the terminal, while command-K goes to the
// application with no action.
Path terminalPath(std::optional<Action> action, Modifiers held) {
    if (action || held.contains(Modifiers::command))
        return Path::app(action);
    return Path::terminal();
}

// Called only with command held. The binding is asked first, so command-Z is the field's undo only
// until the key map gives that chord to an action.
Path settingsFieldPath(std::uint16_t code, std::optional<Action> action, Modifiers held) {
    if (action)
        return isStandardEditing(*action) ? Path::local() : Path::app(action);
    // Shift is not tested: unbound, command-Z and shift-command-Z both stay with the field, but
    // control-command-Z goes to the application.
    if (held.intersects(Modifiers::control | Modifiers::option))
        return Path::app();
    return isStandardEditingKey(code) ? Path::local() : Path::app();
}

// Without command even a bound chord stays with the settings window, so typing there never runs an
// action.
Path settingsPath(std::uint16_t code, std::optional<Action> action, Modifiers held, bool field) {
    if (!held.contains(Modifiers::command))
        return Path::local();
    return field ? settingsFieldPath(code, action, held) : Path::app(action);
}

} // namespace

std::optional<Action> InputOwnership::Path::action() const {
    const auto* app = std::get_if<App>(&value);
    return app ? app->action : std::nullopt;
}

InputOwnership::Path InputOwnership::path(std::uint16_t code, Modifiers held, const Focus& focus,
                                          const Keymap& keymap) {
    const std::optional<Action> action = boundAction(code, held, keymap);
    return std::visit(
        [&](const auto& owner) -> Path {
            using Owner = std::decay_t<decltype(owner)>;
            // The last branch reads owner.field, which only Settings has. A new kind of focus
            // without such a member fails to compile here until it gets a branch.
            if constexpr (std::is_same_v<Owner, Focus::Local>)
                return localPath(action);
            else if constexpr (std::is_same_v<Owner, Focus::Terminal>)
                return terminalPath(action, held);
            else if constexpr (std::is_same_v<Owner, Focus::Workspace>)
                return Path::app(action);
            else
                return settingsPath(code, action, held, owner.field);
        },
        focus.value);
}

bool InputOwnership::isUnboundTerminalCommandChord(std::uint16_t code, Modifiers held, const Focus& focus,
                                                   const Keymap& keymap) {
    // Comparing with Path::app() asks for an application path and an empty action at once; a bound
    // chord carries its action and compares unequal.
    return focus.isTerminal() && held.contains(Modifiers::command) &&
           path(code, held, focus, keymap) == Path::app();
}

bool InputOwnership::passesToNativeHelp(std::uint16_t code, Modifiers held, const Focus& focus,
                                        const Keymap& keymap, bool repeating) {
    // The modifiers must match exactly, so adding option refuses the chord. The standard map binds
    // command-slash but not shift-command-slash, which therefore passes on its first press and not
    // on repeats.
    return !repeating && code == lumvane::code(PhysicalKey::slash) && held == (Modifiers::shift | Modifiers::command) &&
           isUnboundTerminalCommandChord(code, held, focus, keymap);
}

// The answer is false for local controls and the settings window, whatever is held.
bool InputOwnership::retainsRelease(Modifiers held, const Focus& focus) {
    if (std::holds_alternative<Focus::Workspace>(focus.value))
        return true;
    return focus.isTerminal() && held.contains(Modifiers::command);
}

bool InputOwnership::retainsModifier(std::uint16_t code, Modifiers held, const Focus& focus) {
    if (std::holds_alternative<Focus::Workspace>(focus.value))
        return true;
    // The code counts as well as the flags: releasing command clears its flag, yet that release
    // belongs where its press went.
    const bool commandKey = code == rightCommandCode || code == leftCommandCode;
    // Code 55 with no flags left is retained in the terminal, while pressing shift alone goes to
    // the view.
    return focus.isTerminal() && (commandKey || held.contains(Modifiers::command));
}

bool InputOwnership::closesSettings(std::uint16_t code, Modifiers held) {
    return code == LocalControlPress::Code::escape && held.empty();
}

// The reference comes before find when both are open.
InputOwnership::Interceptor InputOwnership::interceptor(bool referenceShown, bool findOpen) {
    if (referenceShown)
        return Interceptor::reference;
    return findOpen ? Interceptor::find : Interceptor::ordinary;
}

} // namespace lumvane

std::size_t std::hash<lumvane::InputOwnership::Focus>::operator()(
    const lumvane::InputOwnership::Focus& focus) const noexcept {
    // The index tells the kinds of focus apart; only Settings carries data that equality compares,
    // so only its field is added.
    std::size_t seed = focus.value.index();
    if (const auto* settings = std::get_if<lumvane::InputOwnership::Focus::Settings>(&focus.value))
        lumvane::hashCombine(seed, settings->field);
    return seed;
}

std::size_t std::hash<lumvane::InputOwnership::Path>::operator()(
    const lumvane::InputOwnership::Path& path) const noexcept {
    // Without an action the three paths hash to 0, 1 and 2, their places in the variant; an action
    // is mixed in only when an application press carries one.
    std::size_t seed = path.value.index();
    if (const auto action = path.action())
        lumvane::hashCombine(seed, *action);
    return seed;
}
