/*
 * Puts the held session and its chord's action into one phrase.
 */
#include "LumvaneCore/SessionList/HeldSelection.h"

namespace lumvane {

std::string HeldSelection::said() const {
    std::string words = "current session " + title;
    // Qualified because the member `title` hides the function of that name here.
    if (chord) words += ", " + std::string(lumvane::title(chord->first));
    return words;
}

} // namespace lumvane
