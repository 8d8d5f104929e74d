#pragma once

#include <vector>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// The parts of a rectangle that a covering rectangle leaves uncovered, such as the pointer area
// of a control partly under the floating session list.
struct CoverRects {
    // Up to four strips that do not overlap and together cover `rect` outside `cover`: the left
    // and right strips at full height, then the strips above and below the cover, over its width.
    // A rectangle given with a negative extent spans from its far corner.
    static std::vector<Rect> exposed(Rect rect, Rect cover);
};

} // namespace lumvane
