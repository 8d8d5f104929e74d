/*
 * Checks that a reader on the standard keymap turns a bound key into its action and answers
 * notOurs for no key or an unbound one.
 */
#include "LumvaneCore/Commands/ChordReader.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(ChordReaderTests, ReadsTheKeymapsActionOrNotOurs) {
    const ChordReader reader{Keymap::standard()};
    using Reading = ChordReader::Reading;
    EXPECT_EQ(reader.read(std::nullopt), Reading::notOurs());
    EXPECT_EQ(reader.read(Key{PhysicalKey::t, Modifiers::command}), Reading::action(Action::newSession));
    EXPECT_EQ(reader.read(Key{PhysicalKey::equal, Modifiers::shift | Modifiers::command}), Reading::action(Action::biggerText));
    // The first chord without command: the modifiers are part of the match.
    EXPECT_EQ(reader.read(Key{PhysicalKey::t, {}}), Reading::notOurs());
    EXPECT_NE(Reading::action(Action::copy), Reading::action(Action::paste));
    EXPECT_NE(std::hash<Reading>{}(Reading::action(Action::copy)), std::hash<Reading>{}(Reading::action(Action::paste)));
}
