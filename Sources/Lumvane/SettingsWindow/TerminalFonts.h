#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pangomm/fontdescription.h>

namespace lumvane {

// The installed fixed-pitch families the terminal font is chosen from, kept until the desktop's
// font set changes, and the face that shows a family. Main thread only; needs a display.
struct TerminalFonts {
    TerminalFonts() = delete;

    // The family drawn when none is given or the given one is not installed.
    static constexpr const char* fallbackFamily = "Monospace";

    // In the font map's order: no hidden "."-family, only monospaced families whose regular face
    // loads. Worked out on the first read after a change of the font set.
    static const std::vector<std::string>& families();

    // Installs the font-set watch once; only the first call's callback is ever kept. At each change
    // the family list is dropped, then the callback runs.
    static void observeChanges(std::function<void()> changed);

    // The face of a family at a size in points; the fallback family when none is given or it is
    // not installed.
    static Pango::FontDescription font(const std::optional<std::string>& family, double points);
};

} // namespace lumvane
