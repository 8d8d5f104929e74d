/*
 * Checks how a session id is read out of a SetUserVar string and which ids are accepted at all.
 * The first test runs whole strings through parse and expects an id, the empty value for a
 * removal, or nullopt; the second gives bare text to isValid. Both walk a table and put the input
 * in the trace, so a failure names its row.
 */
#include "LumvaneCore/ProgramOutput/VorelSessionVariable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LumvaneCore/Foundation/Base64.h"

namespace lumvane {

// Sits in lumvane rather than in the unnamed namespace because GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const VorelSessionVariable& variable, std::ostream* out) {
    if (const auto* id = std::get_if<VorelSessionVariable::Id>(&variable.value))
        *out << "id " << ::testing::PrintToString(id->text);
    else
        *out << "empty";
}

namespace {

const std::string prefix = "SetUserVar=vorel_session=";
const std::string uuid = "0b5e6f0a-3c1d-4e2f-9a8b-7c6d5e4f3a2b";

// The uuid's 36 bytes encode without padding, so the caller appends one: 37 bytes give 52
// characters ending in two '=', of which 50 remain.
std::string unpadded(std::string encoded) {
    encoded.erase(encoded.find_last_not_of('=') + 1);
    return encoded;
}

TEST(VorelSessionVariableTests, ReadsTheIdOrItsRemoval) {
    struct Case { std::string content; std::optional<VorelSessionVariable> parsed; };
    // One byte more still encodes to 344 characters, so the 257-byte row has to be refused by its
    // decoded length.
    const std::string longest(VorelSessionVariable::idLimit, 'i');
    const Case cases[] = {
        {prefix, VorelSessionVariable::empty()},
        {prefix + Base64::encode(uuid), VorelSessionVariable::id(uuid)},
        {prefix + unpadded(Base64::encode(uuid + "x")), VorelSessionVariable::id(uuid + "x")},
        {prefix + Base64::encode("caf\xC3\xA9"), VorelSessionVariable::id("caf\xC3\xA9")},
        {prefix + Base64::encode(longest), VorelSessionVariable::id(longest)},
        {prefix + Base64::encode(longest + "i"), std::nullopt},
        {prefix + Base64::encode(longest) + "AAAA", std::nullopt},  // over 369 bytes
        {prefix + Base64::encode("a\\b"), std::nullopt},
        {prefix + Base64::encode("a\nb"), std::nullopt},
        {prefix + Base64::encode("a\xC2\x9B" "b"), std::nullopt},
        {prefix + Base64::encode("bad \xC3"), std::nullopt},
        {prefix + "YWJj-A", std::nullopt},
        {prefix + "YWJj_A", std::nullopt},
        {prefix + "YWJj\nA", std::nullopt},
        {prefix + "Y", std::nullopt},
        {"SetUserVar=other=" + Base64::encode(uuid), std::nullopt},
        {"SetUserVar=vorel_session", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.content));
        EXPECT_EQ(VorelSessionVariable::parse(c.content), c.parsed);
    }
}

TEST(VorelSessionVariableTests, KeepsOnlyShortPlainIds) {
    struct Case { std::string text; bool valid; };
    // Controls are judged by code point, not by byte: C2 85 is refused, while E2 80 9D passes
    // although its last byte alone falls in the C1 range.
    const Case cases[] = {
        {uuid, true},
        {std::string(256, 'a'), true},
        {std::string(255, 'a') + "\xC3\xA9", false},  // 257 bytes
        {"", false},
        {"a\\b", false},
        {"a\tb", false},
        {"a\x7F", false},
        {"a\xC2\x85", false},
        {"caf\xC3\xA9 \xE2\x80\x9D", true},
        {"caf\xC3", false},  // not text: it could not be written back into the session's record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(VorelSessionVariable::isValid(c.text), c.valid);
    }
}

} // namespace
} // namespace lumvane
