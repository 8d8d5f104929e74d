/*
 * Builds the empty sidebar's text from three keymaps: the standard one, one with a chosen key, and
 * one without bindings, where the sentence must not mention a key.
 */
#include "LumvaneCore/SessionList/EmptySidebar.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

TEST(EmptySidebarTests, NamesTheNewProjectKeyByItsPlainLabel) {
    const EmptySidebar standard(Keymap::standard());
    EXPECT_EQ(standard.title, "No projects yet");
    const auto key = Keymap::standard()[Action::newProject];
    ASSERT_TRUE(key);
    EXPECT_EQ(standard.words, key->description() + " makes one.");

    const Keymap chosen({{Action::newProject, Key{PhysicalKey::p, Modifiers::command | Modifiers::option | Modifiers::shift}}}, {});
    // Modifiers print in the fixed order ⌥⇧⌘, whatever order they were combined in.
    EXPECT_EQ(EmptySidebar(chosen).words, "⌥⇧⌘P makes one.");

    const EmptySidebar unbound(Keymap({}, {}));
    EXPECT_EQ(unbound.title, "No projects yet");
    EXPECT_EQ(unbound.words, "Nothing here yet.");
}

} // namespace
