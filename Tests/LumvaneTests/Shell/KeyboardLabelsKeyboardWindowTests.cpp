// The key caps of the display's real keyboard layouts, switched with setxkbmap and typed on with
// xdotool, as a person would.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include <glibmm/spawn.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/window.h>

#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/popovermenu.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetTree.h"

// Xlib's macros clash with gtkmm's names, so it comes last.
#include <X11/XKBlib.h>
#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

// Checks KeyboardLabels against the X server's own keyboard state. setxkbmap or a locked group
// changes the layout, xdotool types, and a controller on the window hands the events to
// KeyboardLabels, whose layoutChanged signal is counted in changes_. The tests compare that count
// with a starting value, so a missed rebuild and a needless one both fail. Layout and group belong
// to the display and outlive a test, so they are set back at the end.
class KeyboardLabelsKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        layout("us");
        auto keys = Gtk::EventControllerLegacy::create();
        // In the capture phase the window sees a key before the focused widget can take it.
        keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        keys->signal_event().connect(
            [this](const Glib::RefPtr<const Gdk::Event>& event) {
                KeyboardLabels::noteKeyEvent(const_cast<GdkEvent*>(event->gobj()));
                // The release comes after its press, so once it is counted both have been noted
                // and type() may return.
                if (event->get_event_type() == Gdk::Event::Type::KEY_RELEASE)
                    ++released_;
                return false;
            },
            false);
        window_.add_controller(keys);
        window_.set_default_size(200, 120);
        // A menu of the main menu's rows, to see their chords follow the layout.
        menu_.set_parent(box_);
        menuBar_.addRows(menu_);
        window_.set_child(box_);
        window_.present();
        ASSERT_TRUE(testing::spinUntil([&] { return window_.get_mapped(); }));
        notices_ = KeyboardLabels::layoutChanged().connect([this] { ++changes_; });
    }

    // A popover given its parent by hand must be unparented before that parent goes. The signal is
    // cut before the layout is restored, so the change back is not counted.
    void TearDown() override {
        menu_.unparent();
        notices_.disconnect();
        layout("us");
        window_.destroy();
    }

    // Commas separate the groups, numbered from zero: "ru,us" makes Russian group 0 and US group
    // 1.
    static void layout(const std::string& layouts) { Glib::spawn_command_line_sync("setxkbmap " + layouts); }

    // xdotool looks up the keysym in the layout now loaded, so the same argument can press another
    // physical key after a change. Comparing with the count from before keeps earlier releases
    // from ending the wait.
    void type(const std::string& keysym) {
        const int before = released_;
        Glib::spawn_command_line_sync("xdotool mousemove 60 60 key " + keysym);
        ASSERT_TRUE(testing::spinUntil([&] { return released_ > before; })) << keysym;
    }

    // Xlib buffers requests; XSync sends the lock and waits until the server has handled it,
    // before another program types.
    static void lockGroup(unsigned group) {
        Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        XkbLockGroup(display, XkbUseCoreKbd, group);
        XSync(display, False);
    }

    static const std::string& cap(PhysicalKey key) { return KeyboardLabels::current().keycap(key); }

    // The text for a missing row differs from the empty chord of an action without a key, so the
    // two cannot be confused.
    std::string chordShown(Action action) {
        for (auto* row : testing::widgetsOfType<MenuBar::Row>(menu_))
            if (row->action() == action)
                return row->chord();
        return "no row";
    }

    // Declaration order matters: the menu bar is built on the actions, and the popover on the menu
    // bar's model.
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*actions_};
    Gtk::PopoverMenu menu_{menuBar_.menu()};
    Gtk::Box box_;
    Gtk::Window window_;
    sigc::connection notices_;
    int released_ = 0;
    int changes_ = 0;
};

TEST_F(KeyboardLabelsKeyboardWindowTests, EachLayoutChangeRebuildsTheCapsOnce) {
    type("z");
    EXPECT_EQ(cap(PhysicalKey::z), "Z");
    EXPECT_EQ(cap(PhysicalKey::quote), "'");
    EXPECT_EQ(chordShown(Action::newSessionRight), "⌘'");
    // Taken after the first key, so a rebuild which that key may bring is left out of the count.
    const int atStart = changes_;

    // Loaded over the same index: only the keys tell.
    layout("de");
    type("a");
    EXPECT_EQ(changes_, atStart) << "a key both layouts print the same cannot tell them apart";
    // German prints Z on the key US calls y. The key pressed thus contradicts the US caps, and Z
    // and Y trade places.
    type("z");
    EXPECT_EQ(cap(PhysicalKey::z), "Y");
    EXPECT_EQ(cap(PhysicalKey::y), "Z");
    EXPECT_EQ(cap(PhysicalKey::minus), "ß");
    EXPECT_EQ(chordShown(Action::newSessionRight), "⌘Ä");
    EXPECT_EQ(changes_, atStart + 1);
    // This key agrees with the rebuilt caps, so the count stays.
    type("z");
    EXPECT_EQ(changes_, atStart + 1);

    layout("ru,us");
    // The key US calls a, which prints Ф in Russian.
    type("Cyrillic_ef");
    EXPECT_EQ(cap(PhysicalKey::a), "Ф");
    EXPECT_EQ(KeyboardLabels::current().text(Key{PhysicalKey::a, Modifiers::command}), "⌘Ф");
    // This Е is the Cyrillic letter, on the key that prints T on a US keyboard.
    EXPECT_EQ(chordShown(Action::newSession), "⌘Е");
    const auto& carried = KeyboardLabels::carriedToLatin();
    EXPECT_EQ(carried.at(U'ф'), U'a');
    EXPECT_EQ(carried.at(U'Ф'), U'A');
    EXPECT_EQ(changes_, atStart + 2);

    // Nothing is loaded here: group 1 is the US half of "ru,us", and a key typed in it is enough
    // to bring the Latin caps back.
    lockGroup(1);
    type("a");
    EXPECT_EQ(cap(PhysicalKey::a), "A");
    EXPECT_EQ(chordShown(Action::newSession), "⌘T");
    EXPECT_TRUE(KeyboardLabels::carriedToLatin().empty());
    EXPECT_EQ(changes_, atStart + 3);
    lockGroup(0);
}

// Watching the display, a layout loaded or a group locked outside our windows rebuilds the caps
// as it happens; the key typed after finds nothing new.
TEST_F(KeyboardLabelsKeyboardWindowTests, TheDisplaysWordOfANewLayoutOrGroupRebuildsTheCapsBeforeAnyKey) {
    KeyboardLabels::watchDisplay();
    KeyboardLabels::watchDisplay(); // a second call watches nothing twice
    // Either layouts is set, or it is null and group must hold a value, since the loop then
    // dereferences it.
    struct Case {
        const char* layouts;
        std::optional<unsigned> group;
        PhysicalKey key;
        const char* cap;
        Action action;
        const char* chord;
        const char* typed; // a key of the layout then in use
    };
    // The order counts: the last case locks group 1 of the "ru,us" loaded by the case before it.
    for (const Case& change : {Case{"de", std::nullopt, PhysicalKey::z, "Y", Action::newSessionRight, "⌘Ä", "z"},
                               Case{"ru,us", std::nullopt, PhysicalKey::a, "Ф", Action::newSession, "⌘Е", "Cyrillic_ef"},
                               Case{nullptr, 1u, PhysicalKey::a, "A", Action::newSession, "⌘T", "a"}}) {
        SCOPED_TRACE(change.layouts ? change.layouts : "group 1");
        const int before = changes_;
        if (change.layouts)
            layout(change.layouts);
        else
            lockGroup(*change.group);
        // No key has been typed since the change, so a rebuild seen here came from watching the
        // display.
        EXPECT_TRUE(testing::spinUntil([&] { return changes_ > before; }, std::chrono::seconds(3)));
        EXPECT_EQ(changes_, before + 1) << "one rebuild for each change";
        EXPECT_EQ(cap(change.key), change.cap);
        EXPECT_EQ(chordShown(change.action), change.chord);
        type(change.typed);
        EXPECT_EQ(changes_, before + 1);
    }
    lockGroup(0);
}

} // namespace
} // namespace lumvane
