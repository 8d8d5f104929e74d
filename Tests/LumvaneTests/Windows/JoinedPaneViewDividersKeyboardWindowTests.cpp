// Editing the joined view's dividers from the keyboard, typed with xdotool on a real window of
// real shells.

#include <gtest/gtest.h>

#include <string>

#include <gtkmm/eventcontrollerkey.h>
#include <vector>

#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;
namespace t = lumvane::testing;
using Fractions = JoinedPaneView::Fractions;

class JoinedPaneViewDividersKeyboardWindowTests : public t::JoinedPaneFixture {
protected:
    std::uint8_t sessionCount() const override { return 4; }

    void SetUp() override {
        JoinedPaneFixture::SetUp();
        view_->onFractions = [this](const Uuid& tree, const Fractions& fractions) {
            EXPECT_EQ(tree, t::id(200));
            reported_.push_back(fractions);
        };
        // The owner chooses a clicked pane and gives its terminal the keys.
        view_->onChoose = [this](const Uuid& pane) { terminal(pane.bytes()[15] - 1).focusTerminal(); };
        showAndSettle(fourPanes());
        xdotool("mousemove 450 300");
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
        terminal(0).focusTerminal();
    }

    // Two columns of two: 1 above 4 at the left, 2 above 3 at the right. Its dividers in order:
    // the columns' [], the left column's [first], the right column's [second].
    static PaneTree fourPanes() {
        return PaneTree(t::id(200), t::right(0.5, t::down(0.5, t::pane(1), t::pane(4)), t::down(0.5, t::pane(2), t::pane(3))),
                        t::id(1));
    }

    void type(const std::string& keys) {
        xdotool("key --delay 30 " + keys);
        spinFor(150ms);
    }

    const JoinedPaneView::Gutter* focusedGutter() const {
        for (const auto& gutter : view_->gutters())
            if (gutter->has_focus())
                return gutter.get();
        return nullptr;
    }

    std::vector<Fractions> reported_;
};

TEST_F(JoinedPaneViewDividersKeyboardWindowTests, KeysStepCycleCommitAndCancel) {
    struct Case {
        const char* keys;
        std::vector<Fractions> reported;
    };
    const auto left = t::path({t::first});
    const auto right = t::path({t::second});
    const PaneTree::Path columns;
    const std::vector<Case> cases{
        {"Down Return", {{{left, 0.51}}}},
        {"shift+Down Return", {{{left, 0.55}}}},
        {"Up Up Return", {{{left, 0.48}}}},
        // The arrows across a down divider are swallowed; Return without a change reports nothing.
        {"Left Right Return", {}},
        {"Tab Down Return", {{{right, 0.51}}}},
        {"Tab Tab Right Return", {{{columns, 0.51}}}},
        {"shift+Tab shift+Tab Down Return", {{{right, 0.51}}}},
        {"Down Down Tab Tab Right Return", {{{left, 0.52}, {columns, 0.51}}}},
        {"Down Down Escape", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.keys);
        reported_.clear();
        view_->adjustDividers(t::id(1));
        ASSERT_TRUE(view_->editing().has_value());
        EXPECT_TRUE(view_->dividerHint().get_visible());
        type(row.keys);
        ASSERT_EQ(reported_.size(), row.reported.size());
        for (std::size_t index = 0; index < reported_.size(); ++index) {
            ASSERT_EQ(reported_[index].size(), row.reported[index].size());
            for (const auto& [path, fraction] : row.reported[index])
                EXPECT_NEAR(reported_[index].at(path), fraction, 1e-9);
        }
        EXPECT_FALSE(view_->editing().has_value());
        EXPECT_FALSE(view_->preview().has_value());
        EXPECT_FALSE(view_->dividerHint().get_visible());
        EXPECT_TRUE(terminal(0).hasTerminalFocus()) << "the keys go back to the entry pane's terminal";
        for (const Uuid& pane : view_->frames()->order())
            EXPECT_EQ(ManualLayout::frameOf(view_->leaf(pane)->card), view_->frames()->panes().at(pane));
    }
}

TEST_F(JoinedPaneViewDividersKeyboardWindowTests, TheRingAndTheFocusFollowTheCurrentDivider) {
    view_->adjustDividers(t::id(2));
    ASSERT_TRUE(view_->editing().has_value());
    ASSERT_NE(focusedGutter(), nullptr);
    EXPECT_EQ(focusedGutter()->value().path, t::path({t::second}));
    EXPECT_EQ(view_->get_last_child(), &view_->dividerHint()) << "the hint stands in front of the panes";
    type("Tab");
    ASSERT_TRUE(view_->editing().has_value()) << "moving between gutters keeps the editing";
    ASSERT_NE(focusedGutter(), nullptr);
    EXPECT_EQ(focusedGutter()->value().path, PaneTree::Path());
    EXPECT_EQ(view_->editing()->path(), PaneTree::Path());

    // A held Return commits nothing; a held arrow keeps moving.
    using Code = LocalControlPress::Code;
    EXPECT_TRUE(view_->pressDivider({Code::returnKey, Modifiers(), 0, true}));
    EXPECT_TRUE(view_->editing().has_value());
    EXPECT_TRUE(view_->pressDivider({Code::rightArrow, Modifiers(), 0, true}));
    EXPECT_NEAR(view_->editing()->preview().root.asBranch()->fraction, 0.51, 1e-9);
    // A command chord is not the gutter's.
    EXPECT_FALSE(view_->pressDivider({Code::leftArrow, Modifiers::command, 0, false}));
    type("Escape");
    EXPECT_TRUE(reported_.empty());
    EXPECT_TRUE(terminal(1).hasTerminalFocus());
}

TEST_F(JoinedPaneViewDividersKeyboardWindowTests, EditingEndsOnAResizeAClickOrAStoppedEntry) {
    // A resize ends it and gives the keys back.
    view_->adjustDividers(t::id(1));
    host_->resize(880, 520);
    EXPECT_FALSE(view_->editing().has_value());
    EXPECT_TRUE(terminal(0).hasTerminalFocus());

    // A click in another terminal ends it where the click put the keys.
    view_->adjustDividers(t::id(1));
    ASSERT_NE(focusedGutter(), nullptr);
    const Rect other = view_->frames()->terminals().at(t::id(3));
    xdotool("mousemove " + t::onScreen(*window_, *view_, other.x + 40, other.y + 40) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return !view_->editing().has_value(); }, 2s));
    spinFor(100ms);
    EXPECT_TRUE(terminal(2).hasTerminalFocus()) << (window_->get_focus() ? G_OBJECT_TYPE_NAME(window_->get_focus()->gobj()) : "none");
    EXPECT_TRUE(reported_.empty());

    // A stopped entry pane hands the keys to the joined view itself.
    sessions_[0]->session.isStopped = true;
    view_->refresh(SessionList());
    view_->adjustDividers(t::id(1));
    type("Escape");
    EXPECT_EQ(window_->get_focus(), view_.get());
}

// Focus on a gutter without an editing (no tree to edit) must not keep the keys: Tab walks on and
// Escape reaches the window.
TEST_F(JoinedPaneViewDividersKeyboardWindowTests, AGutterWithoutAnEditingLetsTabAndEscapeBy) {
    auto& gutter = *view_->gutters().front();
    gutter.retire();
    gutter.grab_focus();
    ASSERT_TRUE(gutter.has_focus());
    EXPECT_FALSE(view_->editing().has_value());
    bool escapeReachedTheWindow = false;
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [&](unsigned keyval, unsigned, Gdk::ModifierType) {
            escapeReachedTheWindow |= keyval == GDK_KEY_Escape;
            return false;
        },
        false);
    window_->add_controller(keys);
    type("Escape");
    EXPECT_TRUE(escapeReachedTheWindow);
    type("Tab");
    EXPECT_FALSE(gutter.has_focus());
}

} // namespace
} // namespace lumvane
