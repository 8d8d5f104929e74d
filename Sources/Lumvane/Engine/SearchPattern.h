#pragma once

#include <string>
#include <string_view>

namespace lumvane {

// Search text typed by the user, as a regular expression that matches exactly that text: every
// ASCII character other than a letter or digit is escaped, which PCRE2 always reads as the
// character itself. (PCRE2's own literal mode refuses the options the emulator's search needs.)
std::string literalSearchPattern(std::string_view text);

} // namespace lumvane
