#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// The held modifier keys of a key event; only these four count (caps lock and the function key
// never change what a chord means).
struct Modifiers {
    int rawValue = 0;

    static const Modifiers control, option, shift, command; // 1, 2, 4, 8

    // The union of the members, as in `Modifiers::of({Modifiers::option, Modifiers::command})`.
    static constexpr Modifiers of(std::initializer_list<Modifiers> members) {
        Modifiers all;
        for (const Modifiers member : members)
            all.rawValue |= member.rawValue;
        return all;
    }

    constexpr bool empty() const { return rawValue == 0; }
    constexpr bool contains(Modifiers m) const { return (rawValue & m.rawValue) == m.rawValue; }
    constexpr bool intersects(Modifiers m) const { return (rawValue & m.rawValue) != 0; }
    friend constexpr Modifiers operator|(Modifiers a, Modifiers b) { return {a.rawValue | b.rawValue}; }
    friend constexpr Modifiers operator&(Modifiers a, Modifiers b) { return {a.rawValue & b.rawValue}; }
    friend bool operator==(const Modifiers&, const Modifiers&) = default;

    // One glyph per held modifier, always in the order ⌃ ⌥ ⇧ ⌘.
    std::vector<std::string_view> glyphs() const;
    // The glyphs joined without separator, added to a text.
    void appendGlyphs(std::string& text) const;
    // The spoken name of each held modifier in the same order: "Control", "Option", ...
    std::vector<std::string_view> names() const;
};

inline constexpr Modifiers Modifiers::control{1};
inline constexpr Modifiers Modifiers::option{2};
inline constexpr Modifiers Modifiers::shift{4};
inline constexpr Modifiers Modifiers::command{8};

} // namespace lumvane

template <>
struct std::hash<lumvane::Modifiers> {
    std::size_t operator()(const lumvane::Modifiers& modifiers) const noexcept {
        return std::hash<int>{}(modifiers.rawValue);
    }
};
