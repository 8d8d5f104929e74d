#pragma once

#include <string>
#include <string_view>

namespace lumvane {

// A name as a person typed or pasted it into a one-line field, made fit to store and show: line
// breaks become spaces, every other control character goes, and the ends are trimmed. The naming
// sheets answer the field's raw text; whatever stores a name cleans it here first.
struct TypedName {
    static std::string clean(std::string_view typed);
};

} // namespace lumvane
