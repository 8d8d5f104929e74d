/*
 * Runs a font list with a filter: from the installed families, the chosen family and the typed
 * text it works out which rows show, which one is lit and what a key press does. Rows are built
 * afresh on each call, while the case-folded names and queries are cached and have to be refreshed
 * whenever their sources change. The lit row is remembered by family and not by position, so it
 * can be found again after the rows change. press returns an Answer that tells the caller what
 * became of the key.
 */
#include "LumvaneCore/State/FontList.h"

#include <algorithm>

#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

using Code = LocalControlPress::Code;
using Row = FontList::Row;
using Answer = FontList::Answer;

constexpr std::uint16_t home = 115, end = 119, pageUp = 116, pageDown = 121;

bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) { return UnicodeText::trimming(text, isBlank); }

// Both arguments must already be case-folded.
bool containsFolded(std::string_view foldedFamily, std::string_view foldedQuery) {
    return foldedFamily.find(foldedQuery) != std::string_view::npos;
}

} // namespace

std::string Row::title() const { return family.value_or(std::string(FontList::systemTitle)); }

std::string_view title(Row::Tag tag) { return tag == Row::Tag::defaultFont ? "Default" : "Not installed"; }

// The lit row is made from chosen_, so chosen_ must be declared before lit_ in the class. An empty
// filter is taken to fill the folded queries.
FontList::FontList(std::vector<std::string> installed, std::optional<std::string> chosen, Characters characters)
    : chosen_(std::move(chosen)), characters_(std::move(characters)), lit_(Lit::row(chosen_)) {
    setInstalled(std::move(installed));
    takeFilter("");
}

// Duplicates must be adjacent for std::unique, hence the first sort. "beta", "alpha", "Alpha",
// "beta" becomes "Alpha", "alpha", "beta".
std::vector<std::string> FontList::alphabetical(std::vector<std::string> families) {
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    // Byte order first, then a stable case-blind sort: families equal but for case keep byte order.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(families.size());
    // std::move is just a cast here; the name is moved when the pair is built, after its folded
    // copy has been made.
    for (auto& family : families) keyed.emplace_back(UnicodeText::caseFolded(family), std::move(family));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (auto& [folded, family] : keyed) sorted.push_back(std::move(family));
    return sorted;
}

// Both lists share their indexes: entry i of foldedInstalled_ is the folded form of entry i of
// installed_, and rows relies on that.
void FontList::setInstalled(std::vector<std::string> installed) {
    installed_ = alphabetical(std::move(installed));
    foldedInstalled_.clear();
    foldedInstalled_.reserve(installed_.size());
    for (const auto& family : installed_) foldedInstalled_.push_back(UnicodeText::caseFolded(family));
}

// Leaves the lit row alone, so each caller has to see that it still fits.
void FontList::takeFilter(std::string text) {
    filter_ = std::move(text);
    refold();
}

// Must run after a change to the filter or to the character map, since both queries are derived
// from them.
void FontList::refold() {
    foldedQuery_ = UnicodeText::caseFolded(trimmedFilter());
    foldedCarried_ = UnicodeText::caseFolded(carried());
}

std::string FontList::trimmedFilter() const { return trimmed(filter_); }

// Replaces each typed character that has an entry in the map and keeps the others, so a family can
// match either the text as typed or its mapped form.
std::string FontList::carried() const {
    std::string text;
    for (const char32_t c : Utf8::decode(trimmedFilter())) {
        const auto mapped = characters_.find(c);
        Utf8::append(text, mapped == characters_.end() ? c : mapped->second);
    }
    return text;
}

bool FontList::matchesFolded(std::string_view foldedFamily) const {
    return foldedQuery_.empty() || containsFolded(foldedFamily, foldedQuery_) ||
           containsFolded(foldedFamily, foldedCarried_);
}

bool FontList::matches(std::string_view family) const {
    return foldedQuery_.empty() || matchesFolded(UnicodeText::caseFolded(family));
}

bool FontList::isInstalled(const std::string& family) const {
    return std::find(installed_.begin(), installed_.end(), family) != installed_.end();
}

// The default row comes first whatever the filter says, so the result is never empty. A chosen
// family that is not installed follows if it matches, then the matching installed ones in order.
std::vector<Row> FontList::rows() const {
    std::vector<Row> rows{{std::nullopt, Row::Tag::defaultFont}};
    if (chosen_ && !isInstalled(*chosen_) && matches(*chosen_)) rows.push_back({chosen_, Row::Tag::notInstalled});
    for (std::size_t index = 0; index < installed_.size(); ++index) {
        if (matchesFolded(foldedInstalled_[index])) rows.push_back({installed_[index], std::nullopt});
    }
    return rows;
}

std::optional<std::size_t> FontList::litIndex() const {
    if (lit_.nothing) return std::nullopt;
    const std::vector<Row> shown = rows();
    const auto found = std::find_if(shown.begin(), shown.end(), [&](const Row& row) { return row.family == lit_.family; });
    if (found == shown.end()) return std::nullopt;
    return static_cast<std::size_t>(found - shown.begin());
}

// With no lit row the chosen family is used. The default row and families that are not installed
// give none.
std::optional<std::string> FontList::sampleFamily() const {
    const auto index = litIndex();
    std::optional<std::string> family = index ? rows()[*index].family : chosen_;
    if (family && isInstalled(*family)) return family;
    return std::nullopt;
}

std::optional<std::string> FontList::note() const {
    if (!chosen_ || isInstalled(*chosen_)) return std::nullopt;
    return *chosen_ + " is not installed. Panes use " + std::string(systemTitle) + " until it returns.";
}

// The default row shows even when it does not match, so its title is tested separately and the row
// count must exceed one.
bool FontList::hasMatch() const { return foldedQuery_.empty() || rows().size() > 1 || matches(systemTitle); }

// A filter that matches the system title lights the default row, otherwise the first match, which
// is at index 1. With no match nothing is lit if a family is chosen, and the default row if none
// is.
void FontList::relight() {
    picked_ = false;
    if (foldedQuery_.empty()) {
        lit_ = Lit::row(chosen_);
    } else if (hasMatch()) {
        const std::vector<Row> shown = rows();
        if (matches(systemTitle))
            lit_ = Lit::row(std::nullopt);
        else
            lit_ = shown.size() > 1 ? Lit::row(shown[1].family) : Lit::none();
    } else {
        lit_ = chosen_ ? Lit::none() : Lit::row(std::nullopt);
    }
}

void FontList::keepLit() {
    if (!litIndex()) relight();
}

// Unchanged text returns early, so a row the user has moved to stays lit.
void FontList::setFilter(std::string text) {
    if (text == filter_) return;
    takeFilter(std::move(text));
    relight();
}

// The row must be among those shown now, with the same tag, or nothing changes.
bool FontList::use(const Row& row) {
    const std::vector<Row> shown = rows();
    if (std::find(shown.begin(), shown.end(), row) == shown.end()) return false;
    lit_ = Lit::row(row.family);
    chosen_ = row.family;
    picked_ = true;
    return true;
}

void FontList::leave() {
    takeFilter("");
    lit_ = Lit::row(chosen_);
    picked_ = false;
}

// The choice is cleared first because leave lights whatever is chosen.
void FontList::reset() {
    chosen_.reset();
    leave();
}

// Getting the current choice back changes nothing, so the lit row stays where it is.
void FontList::storedChanged(std::optional<std::string> family) {
    if (family == chosen_) return;
    chosen_ = std::move(family);
    relight();
}

void FontList::installedChanged(std::vector<std::string> installed) {
    setInstalled(std::move(installed));
    keepLit();
}

// An empty filter has nothing to map, so the lit row can stay.
void FontList::charactersChanged(Characters characters) {
    if (characters == characters_) return;
    characters_ = std::move(characters);
    refold();
    if (!filter_.empty()) relight();
}

// Moving also chooses the row at once. In five rows, a step of 4 from index 3 is clamped to 4; at
// an edge the key is swallowed. With no row lit, a step of 1 lands on index 0 and upward steps do
// nothing.
Answer FontList::move(int delta) {
    const std::vector<Row> shown = rows();
    const auto count = static_cast<int>(shown.size());
    int target = 0;
    if (const auto index = litIndex()) {
        const int from = static_cast<int>(*index);
        target = std::clamp(from + delta, 0, count - 1);
        if (target == from) return Answer::swallowed;
    } else {
        if (delta < 1) return Answer::swallowed;
        target = std::min(count, delta) - 1;
    }
    chosen_ = shown[static_cast<std::size_t>(target)].family;
    lit_ = Lit::row(chosen_);
    picked_ = true;
    return Answer::browsed;
}

// Without a match Return is swallowed, unless the user picked a row by moving or by use.
Answer FontList::useLit() {
    if (!hasMatch() && !picked_) return Answer::swallowed;
    const auto index = litIndex();
    if (!index) return Answer::swallowed;
    // The family is read before the filter is cleared, because clearing it changes the rows and
    // their indexes.
    chosen_ = rows()[*index].family;
    takeFilter("");
    picked_ = false;
    return Answer::used;
}

// The first press clears the filter and sets escapeHeld_, so repeats of the held key are swallowed
// instead of walking out of the list.
Answer FontList::escape(Modifiers held) {
    if (!held.empty()) return Answer::field;
    if (escapeHeld_) return Answer::swallowed;
    if (filter_.empty()) return Answer::walk;
    takeFilter("");
    lit_ = Lit::row(chosen_);
    escapeHeld_ = true;
    picked_ = false;
    return Answer::cleared;
}

Answer FontList::press(std::uint16_t code, Modifiers held, bool repeating) {
    // A fresh press of Escape or a press of another key ends the hold.
    if (code != Code::escape || !repeating) escapeHeld_ = false;
    if (code == Code::tab) {
        const bool commandLike = held.intersects(Modifiers::control | Modifiers::option | Modifiers::command);
        return commandLike ? Answer::field : Answer::walk;
    }
    if (code == Code::space) return Answer::field;
    if (code == Code::escape) return escape(held);
    if (!held.empty()) return Answer::field;
    // A step of the full row count reaches either end from any lit row, since move clamps it.
    const int count = static_cast<int>(rows().size());
    switch (code) {
    case Code::returnKey:
    case Code::keypadEnter:
        // A held Return is swallowed, so one long press uses a row once.
        return repeating ? Answer::swallowed : useLit();
    case home: return filter_.empty() ? move(-count) : Answer::field;
    case end: return filter_.empty() ? move(count) : Answer::field;
    case pageUp: return move(-pageRows);
    case pageDown: return move(pageRows);
    case Code::downArrow: return move(1);
    case Code::upArrow: return move(-1);
    default: return Answer::field;
    }
}

} // namespace lumvane

std::size_t std::hash<lumvane::FontList::Row>::operator()(const lumvane::FontList::Row& row) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, row.family);
    lumvane::hashCombine(seed, row.tag);
    return seed;
}

// The map goes through unorderedHash so that its iteration order does not matter. The lit row is
// left out, so lists that differ just there share a hash, which hashing allows.
std::size_t std::hash<lumvane::FontList>::operator()(const lumvane::FontList& list) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, list.chosen());
    lumvane::hashCombine(seed, list.filter());
    for (const auto& family : list.installed()) lumvane::hashCombine(seed, family);
    lumvane::hashCombine(seed, lumvane::unorderedHash(list.characters()));
    return seed;
}
