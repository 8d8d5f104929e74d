/*
 * Checks which palette entry is selected at first, after the list is rebuilt and after a move, and
 * which rows must be scrolled into view. The selection is kept as an entry ID rather than an
 * index, so it can survive reordering. The functions hold no state: each gets the selection and
 * the current entries and returns the new one, or nothing.
 */
#include "LumvaneCore/Commands/PaletteSelection.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using Entry = CommandPalette::Entry;
using ID = Entry::ID;

// Builds an entry from an action alone; giving a reason makes it one that can't be run.
Entry entry(Action action, std::optional<std::string> reason = std::nullopt) {
    return Entry::acting(action, std::nullopt, false, std::nullopt, std::nullopt, std::move(reason));
}

// The order matters, since the expected moves below count positions in this list.
const std::vector<Entry> five{entry(Action::newSession), entry(Action::closeSession), entry(Action::copy),
                              entry(Action::paste), entry(Action::quit)};

} // namespace

TEST(PaletteSelectionTests, InitialAndRefreshedSelection) {
    EXPECT_EQ(PaletteSelection::initial({}), std::nullopt);
    const std::vector<Entry> disabledFirst{entry(Action::stopSession, "No session is selected."), entry(Action::copy)};
    // A disabled entry is still selected when it comes first, so its reason can be shown.
    EXPECT_EQ(PaletteSelection::initial(disabledFirst), ID::command(Action::stopSession));

    const std::vector<Entry> rebuilt{entry(Action::quit), entry(Action::copy), entry(Action::newSession)};
    // The ID is found again although the rebuilt list has a different order. If it is gone, the
    // result is empty and no neighbour is chosen instead.
    EXPECT_EQ(PaletteSelection::refreshed(ID::command(Action::copy), rebuilt), ID::command(Action::copy));
    EXPECT_EQ(PaletteSelection::refreshed(ID::command(Action::paste), rebuilt), std::nullopt);
    EXPECT_EQ(PaletteSelection::refreshed(std::nullopt, rebuilt), std::nullopt);
    EXPECT_EQ(PaletteSelection::refreshed(ID::command(Action::copy), {}), std::nullopt);

    // A pane entry is remembered by its place, so another action on the same pane is the same entry.
    const Uuid session = Uuid::random();
    const Entry closing = Entry::acting(Action::closeSession, std::nullopt, false, session, "Session", std::nullopt);
    const Entry stopping = Entry::acting(Action::stopSession, std::nullopt, false, session, "Session", std::nullopt);
    EXPECT_EQ(PaletteSelection::refreshed(closing.id(), std::vector{entry(Action::copy), stopping}), closing.id());
}

TEST(PaletteSelectionTests, MovesWithoutWrapping) {
    struct Case {
        std::optional<Action> from;
        int step;
        std::optional<Action> to;
    };
    // Moves stop at the ends: paste is at index 3, and three steps on would be 6, so it stays at
    // 4, quit. Without a selection, or with one no longer listed, the direction picks the end:
    // zero or forward gives the first entry, backward the last, whatever the size of the step.
    const Case cases[] = {
        {Action::quit, 1, Action::quit},
        {Action::newSession, -1, Action::newSession},
        {Action::paste, 3, Action::quit},
        {Action::copy, -1, Action::closeSession},
        {Action::copy, 0, Action::copy},
        {std::nullopt, 1, Action::newSession},
        {std::nullopt, 0, Action::newSession},
        {std::nullopt, -1, Action::quit},
        {Action::selectAll, -2, Action::quit}, // no longer listed
        {Action::selectAll, 2, Action::newSession},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step);
        const std::optional<ID> from = c.from ? std::optional{ID::command(*c.from)} : std::nullopt;
        // Each row has a target because five isn't empty; the empty list is checked on its own
        // below.
        EXPECT_EQ(PaletteSelection::moved(from, c.step, five), ID::command(*c.to));
    }
    EXPECT_EQ(PaletteSelection::moved(ID::command(Action::copy), 1, {}), std::nullopt);
}

TEST(PaletteSelectionTests, RevealsTheHeadingAboveTheFirstRowUnderIt) {
    // The heading is added only when it is directly above the row: for row 4, a heading at 3
    // counts and one at 2 doesn't. It comes first in the result.
    EXPECT_EQ(PaletteSelection::revealed(4, {3}), (std::vector{3, 4}));
    EXPECT_EQ(PaletteSelection::revealed(4, {2}), (std::vector{4}));
    EXPECT_EQ(PaletteSelection::revealed(0, {}), (std::vector{0}));
    EXPECT_EQ(PaletteSelection::revealed(1, {0, 5}), (std::vector{0, 1}));
}
