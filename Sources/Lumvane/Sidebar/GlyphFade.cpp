/*
 * Fades a set of widgets from their present opacities to new ones, with a tick callback on the
 * owner. A new call to to first ends a running fade at its targets, then starts from there. The
 * parts are held as plain pointers and must outlive a running fade, since stop, which the
 * destructor calls too, writes to them.
 */
#include "Lumvane/Sidebar/GlyphFade.h"

#include <algorithm>

#include "Lumvane/Sidebar/SidebarTicker.h"
#include "LumvaneCore/State/GlyphSwap.h"

namespace lumvane {

GlyphFade::~GlyphFade() { stop(); }

void GlyphFade::to(const std::vector<Gtk::Widget*>& parts, const std::vector<double>& opacities, bool animated) {
    stop();
    const bool moves = animated && owner_.get_mapped() && !SidebarTicker::animationsAreOff();
    bool differs = false;
    for (std::size_t index = 0; index < parts.size(); ++index)
        differs = differs || parts[index]->get_opacity() != opacities[index];
    if (!moves || !differs) {
        for (std::size_t index = 0; index < parts.size(); ++index)
            parts[index]->set_opacity(opacities[index]);
        return;
    }
    parts_ = parts;
    target_ = opacities;
    from_.clear();
    for (auto* part : parts)
        from_.push_back(part->get_opacity());
    // The first frame sets the start, so time spent waiting for it does not shorten the fade.
    start_ = -1;
    tick_ = gtk_widget_add_tick_callback(
        owner_.gobj(),
        [](GtkWidget*, GdkFrameClock* clock, gpointer self) -> gboolean {
            return static_cast<GlyphFade*>(self)->step(gdk_frame_clock_get_frame_time(clock));
        },
        this, nullptr);
}

bool GlyphFade::step(std::int64_t frameTime) {
    if (start_ < 0)
        start_ = frameTime;
    // Frame times are in microseconds. Halfway, a part going from 0.2 to 1 stands at 0.6; the cap
    // keeps a late frame from overshooting.
    const double done = std::min(static_cast<double>(frameTime - start_) / 1e6 / GlyphSwap::fade, 1.0);
    for (std::size_t index = 0; index < parts_.size(); ++index)
        parts_[index]->set_opacity(from_[index] + (target_[index] - from_[index]) * done);
    if (done < 1)
        return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE drops the callback, so the id is cleared to keep stop from
    // removing it again.
    tick_ = 0;
    return G_SOURCE_REMOVE;
}

void GlyphFade::stop() {
    if (tick_ == 0)
        return;
    gtk_widget_remove_tick_callback(owner_.gobj(), tick_);
    tick_ = 0;
    for (std::size_t index = 0; index < parts_.size(); ++index)
        parts_[index]->set_opacity(target_[index]);
}

} // namespace lumvane
