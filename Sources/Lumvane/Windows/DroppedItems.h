#pragma once

#include <optional>
#include <string>
#include <vector>

#include <giomm/file.h>
#include <glibmm/value.h>

#include "LumvaneCore/Sessions/FinderDrop.h"

namespace lumvane {

// The files of a drop as the pane and list targets see them, in drop order: only files of this
// computer (a remote location has no path and is left out); a file whose type cannot be read
// counts as a file, not a folder.
std::vector<FinderDrop::Item> droppedItems(const std::vector<Glib::RefPtr<Gio::File>>& files);
// The same from a dropped value: none unless it holds a file list.
std::vector<FinderDrop::Item> droppedItems(const Glib::ValueBase& value);
// What a drop types: its files' paths quoted for the shell, else its text when not empty; none
// for anything else.
std::optional<std::string> droppedTyping(const Glib::ValueBase& value);

} // namespace lumvane
