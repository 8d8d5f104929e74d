#include "LumvaneCore/Panes/AdjustmentFocus.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using End = AdjustmentFocus::End;
using Destination = AdjustmentFocus::Destination;

TEST(AdjustmentFocusTests, TheFirstEndingSendsTheKeyboardBackAndLaterOnesNowhere) {
    struct Case {
        const char* name;
        std::optional<Uuid> entryPane;
        bool ownsKeyboard;
        bool entryAvailable;
        std::optional<Destination> destination;
    };
    const Case cases[] = {
        {"back to the entry pane", id(1), true, true, Destination::pane(id(1))},
        {"the entry pane is gone", id(1), true, false, Destination::surface()},
        {"no entry pane", std::nullopt, true, true, Destination::surface()},
        {"no entry pane, nothing available", std::nullopt, true, false, Destination::surface()},
        {"the keyboard is elsewhere already", id(1), false, true, std::nullopt},
        {"elsewhere, without an entry pane", std::nullopt, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        for (auto first : AdjustmentFocus::allEnds) {
            for (auto later : AdjustmentFocus::allEnds) {
                SCOPED_TRACE(::testing::Message() << c.name << ", first " << int(first) << ", later " << int(later));
                AdjustmentFocus focus(c.entryPane);
                EXPECT_EQ(focus.end(first, c.ownsKeyboard, c.entryAvailable), c.destination);
                EXPECT_EQ(focus.endedBy(), first);
                // However the later ending is told, the keyboard has already moved.
                EXPECT_EQ(focus.end(later, true, true), std::nullopt);
                EXPECT_EQ(focus.endedBy(), first);
            }
        }
    }
}

TEST(AdjustmentFocusTests, ComparesTheEntryPaneAndTheEnding) {
    AdjustmentFocus open(id(1));
    AdjustmentFocus escaped(id(1));
    (void)escaped.end(End::escape, true, true);
    AdjustmentFocus committed(id(1));
    (void)committed.end(End::commit, true, true);
    EXPECT_EQ(open, AdjustmentFocus(id(1)));
    EXPECT_NE(open, AdjustmentFocus(id(2)));
    EXPECT_NE(open, AdjustmentFocus(std::nullopt));
    EXPECT_NE(open, escaped);
    EXPECT_NE(escaped, committed);
    EXPECT_EQ(open.endedBy(), std::nullopt);
}
