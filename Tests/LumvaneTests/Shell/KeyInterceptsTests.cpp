// The surfaces that see a key press first, each a stand-in that logs what it was asked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lumvane/Shell/KeyIntercepts.h"

namespace lumvane {
namespace {

constexpr std::uint16_t escape = 53;
constexpr std::uint16_t keyQ = 12;
constexpr std::uint16_t keyF = 3;
constexpr std::uint16_t keyT = 17;
constexpr std::uint16_t downArrow = 125;
constexpr std::uint16_t slash = 44;

// What is up when a row begins. Rows name just the flags they set; the others stay false.
struct Surfaces {
    bool asking = false;
    bool settingsActive = false;
    bool composing = false;
    bool mapShowing = false;
    bool findOpen = false;
};

// Fills the slots of a KeyIntercepts with lambdas that write to one log, so a row can check both
// who acted and in what order. The lambdas hold this, so a Stand must not be copied or moved: the
// copy's slots would still read and write the first one.
class Stand {
public:
    explicit Stand(const Surfaces& up) : up_(up) {
        intercepts_.quit.asking = [this] { return up_.asking; };
        // The log words follow the answer: quit gives yes, cancel gives no and anything else
        // nothing, as in "quit no by escape".
        intercepts_.quit.answer = [this](QuitPress press, std::string_view by) {
            log_.push_back(std::string("quit ") + (press == QuitPress::quit     ? "yes"
                                                   : press == QuitPress::cancel ? "no"
                                                                                : "nothing") +
                           " by " + std::string(by));
        };
        intercepts_.settings.isActive = [this] { return up_.settingsActive; };
        intercepts_.settings.composing = [this] { return up_.composing; };
        intercepts_.settings.stampComposition = [this](const KeyPress& press) {
            log_.push_back("stamp " + std::to_string(press.time) + " key " + std::to_string(press.code.value_or(0)));
        };
        // True means the press is taken and goes no further.
        intercepts_.settings.pressedEscape = [this](const KeyPress&) {
            log_.push_back("settings escape");
            return true;
        };
        intercepts_.map.isShowing = [this] { return up_.mapShowing; };
        intercepts_.map.scroll = [this](MapScroll) { log_.push_back("map scroll"); };
        intercepts_.map.hide = [this] {
            log_.push_back("map hide");
            // The state must change with the call, so that a later question within the same press
            // finds the map closed.
            up_.mapShowing = false;
        };
        // The find decides for itself: asked while closed, it returns false without logging, so
        // the log shows it only when it took the press.
        intercepts_.find.intercept = [this](const KeyPress&) {
            if (!up_.findOpen)
                return false;
            log_.push_back("find");
            return true;
        };
    }

    bool press(const KeyPress& press) { return intercepts_(press); }
    const std::vector<std::string>& log() const { return log_; }

private:
    Surfaces up_;
    KeyIntercepts intercepts_;
    std::vector<std::string> log_;
};

TEST(KeyInterceptsTests, EachSurfaceHasItsTurnInOrder) {
    struct Case {
        const char* name;
        Surfaces up;
        KeyPress press;
        // Whether the intercepts kept the press; false lets it go on, even if a surface acted, as
        // when another chord hides the map.
        bool taken;
        std::vector<std::string> log;
    };
    // The last field is the press's time, here 7, and the third tells a held key's repeat.
    const KeyPress plainEscape{escape, Modifiers{}, false, 0, 7};
    const Case cases[] = {
        {"the quit question answers Escape before the settings window sees it",
         {.asking = true, .settingsActive = true, .mapShowing = true, .findOpen = true},
         plainEscape, true, {"quit no by escape"}},
        {"the quit chord answers yes", {.asking = true}, {keyQ, Modifiers::command, false, 0, 0}, true,
         {"quit yes by key"}},
        {"a held quit chord answers nothing, and is still taken", {.asking = true},
         {keyQ, Modifiers::command, true, 0, 0}, true, {"quit nothing by key"}},
        {"any other key answers nothing", {.asking = true}, {keyF, Modifiers{}, false, 0, 0}, true,
         {"quit nothing by key"}},
        {"the settings window's Escape", {.settingsActive = true, .findOpen = true}, plainEscape, true,
         {"settings escape"}},
        {"a composing filter field is stamped with the press's time and key", {.settingsActive = true, .composing = true},
         {keyF, Modifiers{}, false, 0, 42}, false, {"stamp 42 key 3"}},
        {"Escape with a modifier is not the settings window's", {.settingsActive = true},
         {escape, Modifiers::shift, false, 0, 0}, false, {}},
        {"over the settings window an open map closes on Escape first", {.settingsActive = true, .mapShowing = true},
         plainEscape, true, {"map hide"}},
        {"an open map scrolls with the arrows and keeps them from the find",
         {.mapShowing = true, .findOpen = true}, {downArrow, Modifiers{}, false, 0, 0}, true, {"map scroll"}},
        {"the map's own chord goes on to its action", {.mapShowing = true}, {slash, Modifiers::command, false, 0, 0},
         false, {}},
        {"a held map chord toggles nothing, shown or not", {}, {slash, Modifiers::command, true, 0, 0}, true, {}},
        {"another chord closes the map and goes on, past the find", {.mapShowing = true, .findOpen = true},
         {keyT, Modifiers::command, false, 0, 0}, false, {"map hide"}},
        {"the find has its turn once the map is hidden", {.findOpen = true}, plainEscape, true, {"find"}},
        {"no surface up lets every key by", {}, plainEscape, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Stand for each row, since hiding the map changes its flags.
        Stand stand(c.up);
        EXPECT_EQ(stand.press(c.press), c.taken);
        // The whole log is compared, so a surface that acted out of turn fails the row too.
        EXPECT_EQ(stand.log(), c.log);
    }
}

// With no slot filled, the intercepts must test each one before using it.
TEST(KeyInterceptsTests, EmptySlotsLetEveryKeyBy) {
    const KeyIntercepts none;
    EXPECT_FALSE(none(KeyPress{escape, Modifiers{}, false, 0, 0}));
    // Held and with Command, like the map's held chord above, but without a key code it matches no
    // chord and is let by.
    EXPECT_FALSE(none(KeyPress{std::nullopt, Modifiers::command, true, 0, 0}));
}

} // namespace
} // namespace lumvane
