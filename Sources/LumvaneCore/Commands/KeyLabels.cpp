/*
 * Works out the cap and the menu equivalent of every physical key from what a layout prints, then
 * answers chord texts from those tables. The tables are filled before they are stored as const, so
 * copies can share them. A key that prints nothing has no shown text, but its spoken text still
 * names the position.
 */
#include "LumvaneCore/Commands/KeyLabels.h"

#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

// Keys whose symbol no layout changes.
bool showsOwnSymbol(PhysicalKey key) {
    switch (key) {
    case PhysicalKey::upArrow:
    case PhysicalKey::downArrow:
    case PhysicalKey::leftArrow:
    case PhysicalKey::rightArrow:
    case PhysicalKey::returnKey: return true;
    default: return false;
    }
}

// Upper-casing can lengthen a text: "ß" becomes "SS", two characters, so the printed form is kept.
// An empty text counts zero and comes back empty.
std::string capText(const std::string& printed) {
    std::string upper = UnicodeText::uppercased(printed);
    return UnicodeText::graphemeCount(upper) == 1 ? upper : printed;
}

void addNonEmpty(KeyLabels::Caps& caps, const KeyLabels::Caps& from) {
    for (const auto& [key, text] : from) {
        if (!text.empty())
            caps.emplace(key, text);
    }
}

} // namespace

KeyLabels::KeyLabels(const Caps& primary, const Caps& unmodified) {
    auto tables = std::make_shared<Tables>();
    // The order matters, because emplace leaves a key that is already present alone. An empty
    // primary text is skipped, so the unmodified text can still fill that key.
    addNonEmpty(tables->caps, primary);
    addNonEmpty(tables->caps, unmodified);
    for (const PhysicalKey key : allPhysicalKeys) {
        const auto found = tables->caps.find(key);
        const std::string printed = found == tables->caps.end() ? std::string() : found->second;
        tables->keycaps[ordinal(key)] = showsOwnSymbol(key) ? std::string(label(key)) : capText(printed);
        tables->menuEquivalents[ordinal(key)] =
            showsOwnSymbol(key) ? std::string(menuKeyEquivalent(key)) : UnicodeText::lowercased(printed);
    }
    tables_ = std::move(tables);
}

const KeyLabels& KeyLabels::ansi() {
    static const KeyLabels labels = [] {
        Caps plain;
        for (const PhysicalKey key : allPhysicalKeys)
            plain.emplace(key, std::string(label(key)));
        return KeyLabels(plain, {});
    }();
    return labels;
}

std::string KeyLabels::text(const Key& key) const {
    const std::string& cap = keycap(key.key);
    if (cap.empty())
        return {};
    std::string shown;
    shown.reserve(16);
    key.modifiers.appendGlyphs(shown);
    shown += cap;
    return shown;
}

std::string KeyLabels::accessibility(const Key& key) const {
    std::string spoken;
    for (const std::string_view name : key.modifiers.names()) {
        spoken += name;
        spoken += ", ";
    }
    spoken += "physical " + UnicodeText::uppercased(label(key.key)) + " position";
    // A key without a cap gets no label part, so the speech ends at "position".
    if (const std::string& cap = keycap(key.key); !cap.empty())
        spoken += ", shown label " + cap;
    return spoken;
}

} // namespace lumvane

// The caps alone are enough, as in operator==, because the other two tables are derived from them.
std::size_t std::hash<lumvane::KeyLabels>::operator()(const lumvane::KeyLabels& labels) const noexcept {
    return lumvane::unorderedHash(labels.caps());
}
