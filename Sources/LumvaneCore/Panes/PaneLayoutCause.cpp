/*
 * Answers true for a changed host room alone.
 */
#include "LumvaneCore/Panes/PaneLayoutCause.h"

namespace lumvane {

bool sizesHiddenTrees(PaneLayoutCause cause) {
    return cause == PaneLayoutCause::hostRoom;
}

} // namespace lumvane
