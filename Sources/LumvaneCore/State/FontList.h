#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LumvaneCore/Commands/Modifiers.h"

namespace lumvane {

// The model of the settings window's font picker: a filter field over a list whose first row
// stands for the system's monospaced font, then the installed fixed-pitch families. Moving the lit
// row by keyboard already tries the family out (it becomes the chosen one; the window commits it a
// moment later); Return uses the lit row; Escape clears the filter, or leaves the list when there
// is none. A filter typed under another keyboard layout still matches, because it is also tried
// with each character carried over to the one the Latin layout has on the same key.
class FontList {
public:
    // For each character of the current keyboard layout, the Latin layout's on the same key.
    using Characters = std::unordered_map<char32_t, char32_t>;

    struct Row {
        enum class Tag { defaultFont, notInstalled };

        // None for the system monospaced row.
        std::optional<std::string> family;
        // None for an installed family.
        std::optional<Tag> tag;

        std::string title() const;
        friend bool operator==(const Row&, const Row&) = default;
    };

    // What the window does after a key press: lets the filter field have the key, redraws,
    // restarts its commit timer for a browsed family, commits at once, or hands the key to the
    // window's keyboard walk.
    enum class Answer { field, swallowed, browsed, used, cleared, walk };

    static constexpr std::string_view systemTitle = "System monospaced";
    // The rows Page Up and Page Down move.
    static constexpr int pageRows = 5;

    FontList(std::vector<std::string> installed, std::optional<std::string> chosen, Characters characters);

    const std::optional<std::string>& chosen() const { return chosen_; }
    const std::string& filter() const { return filter_; }
    const std::vector<std::string>& installed() const { return installed_; }
    const Characters& characters() const { return characters_; }

    std::vector<Row> rows() const;
    std::optional<std::size_t> litIndex() const;
    // The family the sample is shown in; none for the system monospaced font.
    std::optional<std::string> sampleFamily() const;
    // Said under the list while the chosen family is not installed.
    std::optional<std::string> note() const;
    // The filter holds text, white space included.
    bool hasFilter() const { return !filter_.empty(); }

    // The filter field's text, already made one line.
    void setFilter(std::string text);
    // A click on a row; false when it is not one of the current rows.
    bool use(const Row& row);
    // The list loses the keyboard: the filter is emptied and the chosen row lit.
    void leave();
    // The appearance was reset to its defaults.
    void reset();
    void storedChanged(std::optional<std::string> family);
    void installedChanged(std::vector<std::string> installed);
    void charactersChanged(Characters characters);
    // A key pressed in the list or its filter field, by virtual key code.
    Answer press(std::uint16_t code, Modifiers held, bool repeating);

    friend bool operator==(const FontList&, const FontList&) = default;

private:
    // The lit row: a family's row (none for the system row), or nothing at all.
    struct Lit {
        bool nothing = false;
        std::optional<std::string> family;
        static Lit row(std::optional<std::string> family) { return {false, std::move(family)}; }
        static Lit none() { return {true, std::nullopt}; }
        friend bool operator==(const Lit&, const Lit&) = default;
    };

    // The installed families without repeats, in case-blind alphabetical order.
    static std::vector<std::string> alphabetical(std::vector<std::string> families);
    void setInstalled(std::vector<std::string> installed);
    std::string trimmedFilter() const;
    std::string carried() const;
    bool matches(std::string_view family) const;
    bool matchesFolded(std::string_view foldedFamily) const;
    void takeFilter(std::string text);
    void refold();
    bool isInstalled(const std::string& family) const;
    bool hasMatch() const;
    void relight();
    void keepLit();
    Answer move(int delta);
    Answer useLit();
    Answer escape(Modifiers held);

    std::optional<std::string> chosen_;
    std::string filter_;
    std::vector<std::string> installed_;
    Characters characters_;
    Lit lit_;
    // The last Escape cleared the filter; its repeats are swallowed.
    bool escapeHeld_ = false;
    // A row was used or browsed since the filter last changed.
    bool picked_ = false;
    // Derived: the installed families case-folded, and the two forms of the filter the families
    // are matched against, so a keystroke folds the filter once rather than every family.
    std::vector<std::string> foldedInstalled_;
    std::string foldedQuery_;
    std::string foldedCarried_;
};

std::string_view title(FontList::Row::Tag tag);

} // namespace lumvane

template <>
struct std::hash<lumvane::FontList::Row> {
    std::size_t operator()(const lumvane::FontList::Row& row) const noexcept;
};

template <>
struct std::hash<lumvane::FontList> {
    std::size_t operator()(const lumvane::FontList& list) const noexcept;
};
