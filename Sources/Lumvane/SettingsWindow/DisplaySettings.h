#pragma once

#include <giomm/settings.h>

#include "Lumvane/SettingsWindow/RepaintHub.h"
#include "LumvaneCore/State/PaletteRepaint.h"

namespace lumvane {

// The one hub of the desktop's accessibility display options: it keeps the surface palette current
// and, when a change of options changes the palette, repaints its painters and has every window
// draw again. Main thread only.
class DisplaySettings : public RepaintHub<PaletteRepaint> {
public:
    // Made on first use, which needs a display; it lives until the process ends.
    static DisplaySettings& shared();

    const SurfacePalette& palette() const { return repaint_.palette(); }

private:
    explicit DisplaySettings(Glib::RefPtr<Gio::Settings> accessibility);

    static DisplayOptions read(const Glib::RefPtr<Gio::Settings>& accessibility);
    void reread();

    Glib::RefPtr<Gio::Settings> accessibility_; // the desktop's own switch, where its schema is installed
};

} // namespace lumvane
