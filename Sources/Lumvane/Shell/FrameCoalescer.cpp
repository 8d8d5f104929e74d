/*
 * Merges repeated requests into one call of apply, scheduled as a tick callback or an idle source.
 * A non-zero id marks a request as waiting, so a thousand requests before the next frame give one
 * call.
 */
#include "Lumvane/Shell/FrameCoalescer.h"

#include <utility>

#include <gtk/gtk.h>

namespace lumvane {

FrameCoalescer::FrameCoalescer(Gtk::Widget& widget, std::function<void()> apply)
    : widget_(widget), apply_(std::move(apply)) {}

FrameCoalescer::~FrameCoalescer() {
    // A widget already destroyed has dropped its tick callbacks itself.
    if (tick_ != 0 && GTK_IS_WIDGET(widget_.gobj()))
        gtk_widget_remove_tick_callback(widget_.gobj(), tick_);
    // A source left behind would call into a destroyed object.
    if (idle_ != 0)
        g_source_remove(idle_);
}

void FrameCoalescer::request() {
    if (pending())
        return;
    if (widget_.get_mapped()) {
        tick_ = gtk_widget_add_tick_callback(
            widget_.gobj(),
            +[](GtkWidget*, GdkFrameClock*, gpointer self) -> gboolean {
                auto* coalescer = static_cast<FrameCoalescer*>(self);
                // Cleared before apply runs, so a request made inside it schedules a new call
                // instead of being dropped as already pending.
                coalescer->tick_ = 0;
                coalescer->apply_();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        return;
    }
    idle_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* coalescer = static_cast<FrameCoalescer*>(self);
            coalescer->idle_ = 0;
            coalescer->apply_();
            return G_SOURCE_REMOVE;
        },
        this);
}

} // namespace lumvane
