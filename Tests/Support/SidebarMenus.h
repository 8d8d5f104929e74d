#pragma once

#include <giomm/simpleactiongroup.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/MenuBar.h"

namespace lumvane::testing {

// The context menus a session list is made with, over actions of their own ("app." in the window
// the test inserts them into).
struct SidebarMenus {
    Glib::RefPtr<Gio::SimpleActionGroup> actions = Gio::SimpleActionGroup::create();
    MenuBar menuBar{*actions};
    ContextMenus menus{menuBar};
};

} // namespace lumvane::testing
