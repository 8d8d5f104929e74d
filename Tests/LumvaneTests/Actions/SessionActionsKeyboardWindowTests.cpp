// The session actions given as a person gives them to the running program: chords typed with
// xdotool in both their Super and Ctrl+Shift forms, and the main menu's items activated (these
// tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <giomm/simpleaction.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class SessionActionsKeyboardWindowTests : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        // New sessions run a login shell.
        LastSessionKind kind(LastSessionKind::defaultPath());
        ASSERT_TRUE(kind.choose(SessionKind::terminal) && kind.writeIfNeeded());
    }
};

// What a person does, as xdotool keys or a menu item's name.
struct Given {
    std::string keys;
    Action item = Action::quit;
};

TEST_F(SessionActionsKeyboardWindowTests, ChordsAndMenuItemsReachTheActions) {
    struct Case {
        Given given;
        Action action;
    };
    const std::vector<Case> cases{
        {{"super+t"}, Action::newSession},
        {{"ctrl+shift+t"}, Action::newSession},
        {{"", Action::newSession}, Action::newSession},
        {{"super+equal"}, Action::biggerText},
        {{"ctrl+shift+equal"}, Action::biggerText},
        {{"super+minus"}, Action::smallerText},
        {{"", Action::actualSize}, Action::actualSize},
        {{"super+period"}, Action::stopSession},
        {{"ctrl+shift+period"}, Action::stopSession},
        {{"", Action::stopSession}, Action::stopSession},
    };
    EXPECT_EQ(runDelegate([&](AppDelegate& delegate) {
                  auto& application = *delegate.window()->get_application();
                  auto& model = delegate.model();
                  ASSERT_TRUE(spinUntil([&] {
                      return delegate.window()->is_active() && model.current() && model.current()->lastByteAt();
                  }));
                  for (const auto& each : cases) {
                      SCOPED_TRACE(each.given.keys.empty() ? "menu " + std::string(caseName(each.given.item))
                                                           : each.given.keys);
                      const auto sessions = model.sessions().size();
                      const int size = model.settings().settings().textSize.points();
                      const auto current = model.current();
                      const bool stopped = current->session.isStopped;
                      if (each.given.keys.empty()) {
                          // As when its menu opens: the item is judged afresh before it is chosen.
                          const std::string name(caseName(each.given.item));
                          const auto item = std::dynamic_pointer_cast<Gio::SimpleAction>(application.lookup_action(name));
                          ASSERT_TRUE(item);
                          ASSERT_TRUE(spinUntil([&] { return item->get_enabled(); }));
                          application.activate_action(name);
                      }
                      else
                          Glib::spawn_command_line_sync("xdotool key " + each.given.keys);
                      const std::function<bool()> acted = [&]() -> std::function<bool()> {
                          switch (each.action) {
                          case Action::newSession: return [&] { return model.sessions().size() == sessions + 1; };
                          case Action::biggerText: return [&] { return model.settings().settings().textSize.points() == size + 1; };
                          case Action::smallerText: return [&] { return model.settings().settings().textSize.points() == size - 1; };
                          case Action::actualSize: return [&] { return model.settings().settings().textSize.isActual(); };
                          default: return [&] { return current->session.isStopped != stopped; };
                          }
                      }();
                      EXPECT_TRUE(spinUntil(acted, std::chrono::seconds(5)));
                      // The next chord waits for the shell it started.
                      const auto shell = each.action == Action::newSession ? model.current() : current;
                      ASSERT_TRUE(shell->session.isStopped || spinUntil([&] { return shell->lastByteAt().has_value(); }));
                  }
                  application.quit();
              }),
              0);
}

} // namespace
} // namespace lumvane
