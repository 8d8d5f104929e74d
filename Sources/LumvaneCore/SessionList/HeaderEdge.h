#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lumvane {

// How the band under the list's header treats the lines scrolling beneath it.
enum class HeaderEdge { variableBlur, fade };
inline constexpr std::array allHeaderEdges{HeaderEdge::variableBlur, HeaderEdge::fade};

std::string_view rawValue(HeaderEdge edge); // "blur", "fade"
std::optional<HeaderEdge> headerEdge(std::string_view raw);

// Fading when it is asked for or when no blur band can be built; blur otherwise.
HeaderEdge chooseHeaderEdge(bool variableBlurAvailable, std::optional<std::string_view> asked);

} // namespace lumvane
