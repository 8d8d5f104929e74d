/*
 * Makes typed text one clean line: breaks become spaces before the control filter could drop them,
 * and trimming comes last because dropped controls can expose blanks.
 */
#include "LumvaneCore/Sessions/TypedName.h"

#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

std::string TypedName::clean(std::string_view typed) {
    std::string kept;
    kept.reserve(typed.size());
    for (const char32_t c : Utf8::decode(TerminalFind::singleLine(typed)))
        if (!UnicodeText::isControl(c))
            Utf8::append(kept, c);
    return UnicodeText::trimmingWhiteSpace(kept);
}

} // namespace lumvane
