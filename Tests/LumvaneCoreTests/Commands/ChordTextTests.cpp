#include "LumvaneCore/Commands/ChordText.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(ChordTextTests, NamesTheBoundChordAsTheLayoutShowsIt) {
    EXPECT_EQ(ChordText::with(Action::closeSession, Keymap::standard(), KeyLabels::ansi()), " with ⌘W");
    const KeyLabels azerty({{PhysicalKey::w, "z"}}, {});
    EXPECT_EQ(ChordText::with(Action::closeSession, Keymap::standard(), azerty), " with ⌘Z");
    // Unbound, or on a key the layout prints nothing on: the sentence goes without it.
    EXPECT_EQ(ChordText::with(Action::closeSession, Keymap({}, {}), KeyLabels::ansi()), "");
    EXPECT_EQ(ChordText::with(Action::closeSession, Keymap::standard(), KeyLabels({}, {})), "");
}

} // namespace
} // namespace lumvane
