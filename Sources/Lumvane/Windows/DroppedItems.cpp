/*
 * Turns a dropped value into entries for local files or into text to type. One droppedItems
 * unpacks GDK's file list and hands it to the other, which filters it; droppedTyping tries the
 * files first and falls back to a string.
 */
#include "Lumvane/Windows/DroppedItems.h"

#include <gdk/gdk.h>

namespace lumvane {

std::vector<FinderDrop::Item> droppedItems(const std::vector<Glib::RefPtr<Gio::File>>& files) {
    std::vector<FinderDrop::Item> items;
    for (const auto& file : files) {
        if (!file)
            continue;
        std::string path = file->get_path();
        if (path.empty())
            continue;
        // This asks the file system and waits for the answer. Symbolic links are followed, so a
        // link to a folder counts as a folder.
        const bool isDirectory = file->query_file_type(Gio::FileQueryInfoFlags::NONE) == Gio::FileType::DIRECTORY;
        items.push_back({std::move(path), isDirectory});
    }
    return items;
}

std::vector<FinderDrop::Item> droppedItems(const Glib::ValueBase& value) {
    const GValue* raw = value.gobj();
    if (!G_VALUE_HOLDS(raw, GDK_TYPE_FILE_LIST))
        return {};
    std::vector<Glib::RefPtr<Gio::File>> files;
    GSList* list = gdk_file_list_get_files(static_cast<GdkFileList*>(g_value_get_boxed(raw)));
    // The list's nodes are ours to free but the files belong to the dropped value, so each wrapper
    // takes a reference of its own (the true).
    for (GSList* entry = list; entry != nullptr; entry = entry->next)
        files.push_back(Glib::wrap(G_FILE(entry->data), true));
    g_slist_free(list);
    return droppedItems(files);
}

std::optional<std::string> droppedTyping(const Glib::ValueBase& value) {
    const auto items = droppedItems(value);
    if (!items.empty()) {
        std::vector<std::string> paths;
        for (const auto& item : items)
            paths.push_back(item.path);
        return FinderDrop::pasted(paths);
    }
    if (G_VALUE_HOLDS_STRING(value.gobj())) {
        const char* text = g_value_get_string(value.gobj());
        if (text != nullptr && *text != '\0')
            return std::string(text);
    }
    return std::nullopt;
}

} // namespace lumvane
