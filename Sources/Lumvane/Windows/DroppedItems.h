#pragma once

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

} // namespace lumvane
