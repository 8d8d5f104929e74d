/*
 * Answers lookups between keys, key codes and labels from one constant table. A key finds its
 * entry by its place in the enum, and a code finds its key through a reverse table worked out from
 * the first at compile time. A compile-time check holds the table to the enum's order, so no
 * lookup has to search.
 */
#include "LumvaneCore/Commands/PhysicalKey.h"

namespace lumvane {

namespace {

struct Entry {
    PhysicalKey key;
    std::uint16_t code;
    std::string_view label;
};

using enum PhysicalKey;

constexpr std::array<Entry, physicalKeyCount> entries{{
    {a, 0, "a"}, {b, 11, "b"}, {c, 8, "c"}, {d, 2, "d"}, {e, 14, "e"}, {f, 3, "f"}, {g, 5, "g"},
    {h, 4, "h"}, {i, 34, "i"}, {j, 38, "j"}, {k, 40, "k"}, {l, 37, "l"}, {m, 46, "m"},
    {n, 45, "n"}, {o, 31, "o"}, {p, 35, "p"}, {q, 12, "q"}, {r, 15, "r"}, {s, 1, "s"}, {t, 17, "t"},
    {u, 32, "u"}, {v, 9, "v"}, {w, 13, "w"}, {x, 7, "x"}, {y, 16, "y"}, {z, 6, "z"},
    {one, 18, "1"}, {two, 19, "2"}, {three, 20, "3"}, {four, 21, "4"}, {five, 23, "5"},
    {six, 22, "6"}, {seven, 26, "7"}, {eight, 28, "8"}, {nine, 25, "9"},
    {upArrow, 126, "\u2191"}, {downArrow, 125, "\u2193"}, {leftArrow, 123, "\u2190"}, {rightArrow, 124, "\u2192"},
    {slash, 44, "/"}, {period, 47, "."}, {comma, 43, ","}, {returnKey, 36, "\u21A9"},
    {equal, 24, "="}, {minus, 27, "-"}, {zero, 29, "0"}, {grave, 50, "`"}, {quote, 39, "'"},
}};

constexpr std::size_t codeRange = 128;
// Zero could not mark an unused code, since it is the ordinal of the first key.
constexpr unsigned char noKey = 0xFF;

// Key codes are small, so a code finds its key by one index into this table.
constexpr std::array<unsigned char, codeRange> keysByCode = [] {
    std::array<unsigned char, codeRange> table{};
    table.fill(noKey);
    for (const Entry& entry : entries) {
        if (table[entry.code] == noKey)
            table[entry.code] = static_cast<unsigned char>(ordinal(entry.key));
    }
    return table;
}();

// An entry left off the end of the table would be zero-filled and so carry the first key, whose
// ordinal 0 does not match that position, and the build stops.
constexpr bool wellFormed() {
    for (std::size_t position = 0; position < physicalKeyCount; ++position) {
        if (ordinal(entries[position].key) != position || entries[position].code >= codeRange)
            return false;
    }
    return true;
}
static_assert(wellFormed());

} // namespace

std::uint16_t code(PhysicalKey key) { return entries[ordinal(key)].code; }

std::string_view label(PhysicalKey key) { return entries[ordinal(key)].label; }

std::string_view menuKeyEquivalent(PhysicalKey key) {
    switch (key) {
    case upArrow: return "\uF700";
    case downArrow: return "\uF701";
    case leftArrow: return "\uF702";
    case rightArrow: return "\uF703";
    default: return label(key);
    }
}

std::optional<PhysicalKey> physicalKey(std::uint16_t code) {
    // The range test comes first because it guards the index: 126 finds upArrow, 10 finds noKey,
    // and 200 never reaches the table.
    if (code >= codeRange || keysByCode[code] == noKey)
        return std::nullopt;
    return static_cast<PhysicalKey>(keysByCode[code]);
}

} // namespace lumvane
