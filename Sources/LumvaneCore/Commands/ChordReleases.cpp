/*
 * Keeps a receipt for each held key code and compares it with the present state to decide where
 * repeats and the key-up go. A key-down writes the receipt, a repeat only reads it, and the key-up
 * removes it, so a second key-up of the same code counts as one without a receipt.
 */
#include "LumvaneCore/Commands/ChordReleases.h"

namespace lumvane {

void ChordReleases::down(std::uint16_t code, bool consumed, std::optional<int> window,
                         std::optional<std::uint64_t> surface, bool terminal, bool command) {
    const Receipt receipt{consumed, window, surface, terminal, command};
    if (code < tableCodes)
        table_[code] = receipt;
    else
        beyondTable_.insert_or_assign(code, receipt);
}

bool ChordReleases::retainsRepeat(std::uint16_t code, bool app, std::optional<int> window,
                                  std::optional<std::uint64_t> surface, bool terminal, bool command) const {
    const Receipt* receipt = find(code);
    if (!receipt)
        return false;
    // Command was let go while the key stayed down: the repeat is withheld before the receipt's
    // route is even looked at.
    if (receipt->command && !command)
        return true;
    // A consumed press repeats only while it still routes to the application.
    if (receipt->consumed)
        return !app;
    // Only the keyboard's owner counts here; the window and surface are compared for presses that
    // went to another view.
    if (receipt->terminal)
        return !terminal;
    return receipt->landsElsewhere(window, surface);
}

bool ChordReleases::up(std::uint16_t code, std::optional<int> window, std::optional<std::uint64_t> surface,
                       bool terminal) {
    const std::optional<Receipt> receipt = take(code);
    if (!receipt)
        return terminal;
    return receipt->consumed || receipt->landsElsewhere(window, surface);
}

const ChordReleases::Receipt* ChordReleases::find(std::uint16_t code) const {
    if (code < tableCodes)
        return table_[code] ? &*table_[code] : nullptr;
    const auto found = beyondTable_.find(code);
    return found == beyondTable_.end() ? nullptr : &found->second;
}

std::optional<ChordReleases::Receipt> ChordReleases::take(std::uint16_t code) {
    std::optional<Receipt> receipt;
    if (code < tableCodes) {
        // Swapping with the empty optional reads the slot and clears it in one step.
        receipt.swap(table_[code]);
    } else if (const auto found = beyondTable_.find(code); found != beyondTable_.end()) {
        receipt = found->second;
        beyondTable_.erase(found);
    }
    return receipt;
}

} // namespace lumvane
