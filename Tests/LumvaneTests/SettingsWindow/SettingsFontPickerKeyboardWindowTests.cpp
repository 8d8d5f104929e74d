// The font picker typed on and clicked with xdotool, composing through GTK's own simple input
// method, in a real window at the screen's origin. The window's capture controller stands in for
// the application's key hook: it stamps every press it sees while the field composes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/window.h>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ChordMonitor.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "Support/FontPickerOwner.h"
#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::FontPickerOwner;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::testFonts;
using lumvane::testing::xdotool;
using Code = LocalControlPress::Code;
using Codes = std::vector<std::uint16_t>;

// Puts a picker, its owner and a key hook on the window into play for each test, with the focus
// already in the field, so that a test can begin by typing.
class SettingsFontPickerKeyboardWindowTests : public ::testing::Test {
protected:
    // The variable is set before GTK starts, so that it is in place when the field gets its input
    // method. The 1 replaces a value the desktop may have set.
    static void SetUpTestSuite() {
        // The input method GTK always has, whatever the machine's desktop offers.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        lumvane::testing::startGtk();
    }

    void SetUp() override {
        InterfaceSize::shared().set(InterfaceScale{});
        picker_ = std::make_unique<SettingsFontPicker>();
        // The owner works on the picker by reference, so the picker is made first and, in
        // TearDown, destroyed last.
        owner_ = std::make_unique<FontPickerOwner>(*picker_, testFonts());
        picker_->relayout(300);
        picker_->set_halign(Gtk::Align::START);
        picker_->set_valign(Gtk::Align::START);
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(400, 300);
        window_->set_child(*picker_);
        auto hook = Gtk::EventControllerKey::create();
        // In the capture phase the window sees a press before the focused field does, so the stamp
        // is already there when the field handles the same press.
        hook->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        // The lambda holds the controller as a plain pointer. With a counted one, the controller's
        // own signal would keep it alive for good.
        hook->signal_key_pressed().connect(
            [this, hook = hook.get()](unsigned, unsigned keycode, Gdk::ModifierType) {
                // A stamp is the event's time together with its key code. It is taken only while
                // the field composes, which is before the press that ends the composition has
                // taken effect.
                if (picker_->holdsMarkedText())
                    picker_->compositionTime =
                        SettingsFontPicker::KeyStamp{hook->get_current_event_time(), HardwareKeys::virtualKeyCode(keycode)};
                // Without a redeliver_ this is false, and the press goes on to the field as usual.
                // True stops it here.
                return redeliver_ && redeliver_(*hook, keycode);
            },
            false);
        window_->add_controller(hook);
        // Set before the window is presented, so that the first time the field takes the focus is
        // counted as well.
        picker_->field().focused = [this] { ++focusings_; };
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return picker_->rows().get_height() > 0; }));
        xdotool("mousemove 350 280");
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
        // Typing goes to the active window's focused widget, so the window must be active first,
        // and the field must really hold the keyboard before a test sends a key.
        picker_->field().grab_focus();
        ASSERT_TRUE(spinUntil([&] { return picker_->holdsKeyboard(); }));
        EXPECT_GE(focusings_, 1) << "the field tells its owner it took the focus";
    }

    void TearDown() override {
        window_->destroy();
        window_.reset();
        owner_.reset();
        picker_.reset();
    }

    // Presses the named keys in turn, separated by spaces: "d e j a" is four presses. The delay
    // keeps them apart, and the wait afterwards lets the window work through them before the test
    // looks.
    void type(const std::string& keys) {
        xdotool("key --delay 40 " + keys);
        spinFor(200ms);
    }

    std::unique_ptr<SettingsFontPicker> picker_;
    std::unique_ptr<FontPickerOwner> owner_;
    std::unique_ptr<Gtk::Window> window_;
    // Takes the press from the window and hands it to the field again, as the key road does.
    std::function<bool(Gtk::EventControllerKey&, unsigned keycode)> redeliver_;
    int focusings_ = 0;
};

TEST_F(SettingsFontPickerKeyboardWindowTests, EveryTypedChangeIsToldAndListKeysReachTheOwner) {
    type("d e j a");
    EXPECT_EQ(owner_->edits, (std::vector<std::string>{"d", "de", "dej", "deja"}));
    EXPECT_EQ(owner_->list.filter(), "deja");
    EXPECT_EQ(picker_->rows().rows().size(), 3u) << "the default row and the two DejaVu families";
    // Forgets the presses offered so far, so that the next check sees just the list keys.
    owner_->presses.clear();
    type("Down Up Down Return");
    EXPECT_EQ(owner_->presses, (Codes{Code::downArrow, Code::upArrow, Code::downArrow, Code::returnKey}));
    EXPECT_EQ(owner_->list.chosen(), "DejaVu Sans Mono") << "Return used the lit row";
    EXPECT_EQ(picker_->field().get_text(), "") << "and the owner emptied the filter";
    // Typing x leaves the caret at 1, so 0 shows that Home moved it and was not taken by the list.
    type("x Home");
    EXPECT_EQ(picker_->field().get_position(), 0) << "Home is the field's while it holds text";
}

TEST_F(SettingsFontPickerKeyboardWindowTests, OptionCommandZIsNotTheFields) {
    type("m o n o");
    // The four letters leave something to undo, so an undo by mistake would show as a changed
    // text.
    owner_->presses.clear();
    type("super+alt+z");
    EXPECT_EQ(picker_->field().get_text(), "mono");
    EXPECT_EQ(owner_->presses.back(), 6) << "offered to the owner, which left it to the field";
}

TEST_F(SettingsFontPickerKeyboardWindowTests, TheKeyRoadsUndoRedoAndCutEditTheField) {
    ShellWindows windows;
    std::vector<Action> performed;
    // Puts the application's own key road on the window in place of a bare field: the standard
    // keymap, a perform callback that notes actions, the focused input, and a hook that stamps
    // presses during a composition and returns false so as not to take them.
    ChordMonitor monitor({[]() -> const Keymap& { return Keymap::standard(); },
                          [&](Action action) {
                              performed.push_back(action);
                              return ChordMonitor::Performed::done;
                          },
                          [&] { return windows.inputFocus(); },
                          [this](const KeyPress& press) {
                              if (picker_->holdsMarkedText())
                                  picker_->compositionTime = SettingsFontPicker::KeyStamp{press.time, press.code};
                              return false;
                          },
                          [](TimestampedTerminalView&) {}, [](Modifiers) {}});
    monitor.watch(*window_);
    auto& field = picker_->field();
    type("m o n o");
    ASSERT_EQ(field.get_text(), "mono");
    // The four letters were typed in one go and are undone as one step, so a single chord empties
    // the field and the redo brings all of them back.
    type("super+z");
    EXPECT_EQ(field.get_text(), "");
    type("super+shift+z");
    EXPECT_EQ(field.get_text(), "mono");
    spinFor(200ms);
    // Selects the first two letters, "mo", so the cut leaves "no" with the caret in front of it.
    // That is why the composed letter below ends up first.
    field.select_region(0, 2);
    spinFor(100ms);
    type("super+x");
    EXPECT_EQ(field.get_text(), "no");
    EXPECT_EQ(owner_->edits.back(), "no");

    // The road's own stamp, taken while the field composes, keeps the committing Return from the list.
    owner_->presses.clear();
    // Composes a character by its code point: e9 is é, and Return commits it. Only Return is
    // counted afterwards, because the opening chord may have been offered to the owner before the
    // composition began.
    type("ctrl+shift+u e 9 Return");
    EXPECT_EQ(field.get_text(), "éno");
    EXPECT_TRUE(picker_->compositionTime.has_value());
    EXPECT_EQ(std::count(owner_->presses.begin(), owner_->presses.end(), Code::returnKey), 0);
}

TEST_F(SettingsFontPickerKeyboardWindowTests, ACompositionKeepsItsKeysAndTheReturnThatEndsItNeverReachesTheOwner) {
    type("ctrl+shift+u");
    ASSERT_TRUE(picker_->holdsMarkedText()) << "the input method is composing";
    EXPECT_EQ(owner_->presses.back(), 32) << "the owner was offered the chord, and left it to the field";
    owner_->presses.clear();
    type("e 9");
    EXPECT_TRUE(owner_->presses.empty()) << "the composing keys were the input method's";
    // The owner shows a different filter in the middle of the composition. The field must not take
    // it over, as new text would pull the ground from under the input method.
    owner_->list.setFilter("mono");
    picker_->show(owner_->list);
    EXPECT_EQ(picker_->field().get_text(), "") << "a composing field keeps its text";
    type("Left Right Up");
    EXPECT_TRUE(owner_->presses.empty());
    // This Return ends the composition, so the field is no longer composing once it is over. The
    // stamp is what still marks the press as the input method's, or it would also use the lit row.
    type("Return");
    EXPECT_FALSE(picker_->holdsMarkedText());
    EXPECT_EQ(picker_->field().get_text(), "é");
    EXPECT_TRUE(owner_->presses.empty()) << "the committing Return gave the list nothing";
    EXPECT_EQ(owner_->edits.back(), "é");
    EXPECT_TRUE(picker_->compositionTime.has_value()) << "the key hook stamped the composing presses";
    // The stamp is still set, but this press has another time and another key code, so it is not
    // held back.
    type("Down");
    EXPECT_EQ(owner_->presses, Codes{Code::downArrow}) << "once composed, keys reach the list again";
}

TEST_F(SettingsFontPickerKeyboardWindowTests, ARedeliveredPressIsSwallowedOnlyWhenItIsTheStampedOne) {
    // Each case stamps the press (with its own key code, or another one of the same time) and
    // hands it on to the field.
    struct Case { const char* key; int codeShift; Codes reached; };
    // A shift of 0 stamps the very press that is handed on, which must be swallowed. A shift of 1
    // keeps the time but changes the key code, and the press must get through: the same time alone
    // is not enough.
    const Case cases[] = {{"Return", 0, {}},
                          {"Down", 0, {}},
                          {"Down", 1, {Code::downArrow}},
                          {"Return", 1, {Code::returnKey}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " stamped with a code " << c.codeShift << " off");
        // Refers to the current case, so it is replaced in each round before the next key is
        // typed.
        redeliver_ = [&](Gtk::EventControllerKey& hook, unsigned keycode) {
            const auto code = HardwareKeys::virtualKeyCode(keycode);
            picker_->compositionTime = SettingsFontPicker::KeyStamp{
                hook.get_current_event_time(), static_cast<std::uint16_t>(code.value_or(0) + c.codeShift)};
            // Hands the event now being handled straight to the field, which works only from
            // inside the controller's own key handler. Returning true then keeps the window from
            // delivering the same press a second time.
            gtk_event_controller_key_forward(hook.gobj(), GTK_WIDGET(picker_->field().gobj()));
            return true;
        };
        owner_->presses.clear();
        type(c.key);
        EXPECT_EQ(owner_->presses, c.reached);
    }
}

TEST_F(SettingsFontPickerKeyboardWindowTests, AClickOnARowPicksItAndBelowTheRowsNothing) {
    auto& rows = picker_->rows();
    ASSERT_EQ(rows.rows().size(), 4u);
    // Clicks at a height within the rows, then waits a fixed time, since the last click is
    // expected to do nothing.
    const auto clickAt = [&](double y) {
        xdotool("mousemove " + lumvane::testing::onScreen(*window_, rows, 60, y) + " click 1");
        spinFor(200ms);
    };
    // Rows are 26 pixels high, so this is y 65, the middle of the third row.
    clickAt(2 * 26 + 13);
    ASSERT_EQ(owner_->picks.size(), 1u);
    EXPECT_EQ(owner_->picks[0], (FontList::Row{"DejaVu Sans", std::nullopt}));
    EXPECT_EQ(owner_->list.chosen(), "DejaVu Sans");
    // DejaVu Sans was clicked at index 2 and is lit at index 1, as a row above it has gone.
    EXPECT_EQ(rows.lit(), 1u) << "shown again by the owner: the missing family's row went";
    // This is y 91, which was the middle of the fourth row before the pick. Three rows are left
    // and end at 78, so the click meets none.
    clickAt(3 * 26 + 13);
    EXPECT_EQ(owner_->picks.size(), 1u) << "below the last row";
}

} // namespace
} // namespace lumvane
