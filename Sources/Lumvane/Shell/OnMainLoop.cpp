/*
 * Queues work as a one-shot main loop source at default priority; the destroy notify frees the
 * heap copy once the source is removed.
 */
#include "Lumvane/Shell/OnMainLoop.h"

#include <glib.h>

namespace lumvane {

void onMainLoop(std::function<void()> work) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

} // namespace lumvane
