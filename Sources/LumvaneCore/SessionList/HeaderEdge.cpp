/*
 * Turns header edges into their raw words and back, and picks the edge to use.
 */
#include "LumvaneCore/SessionList/HeaderEdge.h"

#include "LumvaneCore/Foundation/RawValue.h"

namespace lumvane {

std::string_view rawValue(HeaderEdge edge) {
    return edge == HeaderEdge::fade ? "fade" : "blur";
}

std::optional<HeaderEdge> headerEdge(std::string_view raw) {
    return caseWithRawValue(allHeaderEdges, raw);
}

HeaderEdge chooseHeaderEdge(bool variableBlurAvailable, std::optional<std::string_view> asked) {
    // An absent `asked` compares unequal to "fade", as does any other word; asking for "blur"
    // cannot overrule a missing variable blur.
    if (asked == "fade" || !variableBlurAvailable) return HeaderEdge::fade;
    return HeaderEdge::variableBlur;
}

} // namespace lumvane
