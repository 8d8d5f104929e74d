#pragma once

#include <filesystem>
#include <vector>

#include <gdk/gdk.h>
#include <glibmm/value.h>

#include "Lumvane/Sidebar/SidebarDragging.h"

namespace lumvane::testing {

// What a drop target loads from a line or header carried out of the list.
inline Glib::ValueBase carriedValue(const SidebarDragging::Carried& carried) {
    Glib::ValueBase value;
    value.init(carried.kind == SidebarDragging::Carried::Kind::session ? SidebarDragging::sessionValueType()
                                                                       : SidebarDragging::projectValueType());
    g_value_set_boxed(value.gobj(), carried.id.uuidString().c_str());
    return value;
}

// What a drop target loads from a file manager's drag of these paths.
inline Glib::ValueBase filesValue(const std::vector<std::filesystem::path>& paths) {
    GSList* files = nullptr;
    for (const auto& path : paths)
        files = g_slist_append(files, g_file_new_for_path(path.c_str()));
    Glib::ValueBase value;
    value.init(GDK_TYPE_FILE_LIST);
    g_value_take_boxed(value.gobj(), gdk_file_list_new_from_list(files));
    g_slist_free_full(files, g_object_unref);
    return value;
}

} // namespace lumvane::testing
