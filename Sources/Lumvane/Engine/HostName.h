#pragma once

#include <string>

namespace lumvane {

// This computer's name, as file: addresses written by its programs carry it ("ls --hyperlink",
// a shell reporting its folder); empty when unknown.
std::string hostName();

} // namespace lumvane
