/*
 * Checks the texts of a pane that has no session to show, in its plain form and as the placeholder
 * for detached sessions. Both look up a key in the keymap and print it through the labels of the
 * keyboard layout. A missing binding removes the hint, while a key the layout cannot print keeps
 * the hint with empty key text.
 */
#include "LumvaneCore/Panes/EmptyPane.h"

#include <gtest/gtest.h>

#include "LumvaneCore/Panes/DetachedPane.h"

namespace lumvane {
namespace {

const Keymap unbound({}, {});
// A layout that prints "Ŧ" on the T key and nothing on any other.
const KeyLabels onlyT({{PhysicalKey::t, "ŧ"}}, {});
const KeyLabels blank({}, {});

TEST(EmptyPaneTests, HintsAtTheNewSessionKeyAsTheLayoutPrintsIt) {
    struct Case {
        const char* name;
        const Keymap& keymap;
        const KeyLabels& labels;
        std::optional<EmptyPane::Start> start;
    };
    // The layout holds a small "ŧ", and the hint shows it as a capital after the command sign.
    const Case cases[] = {
        {"ansi", Keymap::standard(), KeyLabels::ansi(), EmptyPane::Start{"⌘T", "New session"}},
        {"another layout", Keymap::standard(), onlyT, EmptyPane::Start{"⌘Ŧ", "New session"}},
        {"nothing printed on the key", Keymap::standard(), blank, EmptyPane::Start{"", "New session"}},
        {"no binding", unbound, KeyLabels::ansi(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EmptyPane pane(c.keymap, c.labels);
        EXPECT_EQ(pane.name, "Lumvane");
        EXPECT_EQ(pane.start, c.start);
    }
}

TEST(EmptyPaneTests, TheDetachedPlaceholderCountsItsSessionsAndHintsAtTheDetachKey) {
    const auto key = Keymap::standard()[Action::detachSession];
    // The test stops here if the standard keymap has no detach key, because the next line reads
    // through the optional.
    ASSERT_TRUE(key);
    const EmptyPane::Start show{KeyLabels::ansi().text(*key), "Show row window"};
    // Without this check, the comparisons below could pass with an empty key text on both sides.
    ASSERT_FALSE(show.keys.empty());
    struct Case {
        int count;
        const char* heading;
    };
    // Counts below two, zero and negative ones included, use the singular heading.
    const Case cases[] = {{-1, "Session in its own window"}, {0, "Session in its own window"},
                          {1, "Session in its own window"},  {2, "Sessions in their own window"},
                          {5, "Sessions in their own window"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const DetachedPane pane(Keymap::standard(), c.count, KeyLabels::ansi());
        EXPECT_EQ(pane.heading, c.heading);
        EXPECT_EQ(pane.show, show);
    }
    EXPECT_EQ(DetachedPane(unbound, 2, KeyLabels::ansi()).show, std::nullopt);
    EXPECT_EQ(DetachedPane(Keymap::standard(), 1, blank).show, (EmptyPane::Start{"", "Show row window"}));
}

} // namespace
} // namespace lumvane
