// The session actions given as a person gives them to the running program: chords typed with
// xdotool in both their Super and Ctrl+Shift forms, and the main menu's items activated (these
// tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <giomm/simpleaction.h>
#include <glibmm/main.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/Sessions/FirstSessionKind.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/MissingPrograms.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

// New sessions are of the kind the fixture last chose.
template <SessionKind last>
class LastKindHome : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        LastSessionKind kind(LastSessionKind::defaultPath());
        static_cast<void>(kind.choose(last)); // the default kind needs no choosing
        ASSERT_EQ(kind.kind(), last);
        ASSERT_TRUE(!kind.needsWriting() || kind.writeIfNeeded());
    }
};

// New sessions run a login shell.
class SessionActionsKeyboardWindowTests : public LastKindHome<SessionKind::terminal> {};
// New sessions run an agent the login shell may not find.
class MissingAgentKeyboardWindowTests : public LastKindHome<SessionKind::claude> {};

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

// An agent the login shell does not find: its session ends and its terminal says which program was
// not found; the next new session of its kind is a plain terminal that says so at once, rather
// than another pane that ends. The login shell, slow to start here, is asked again meanwhile
// without holding up the main loop; once it finds the program, the next session runs it.
TEST_F(MissingAgentKeyboardWindowTests, TheSessionEndsSayingSoAndTheNextIsAPlainTerminalUntilTheProgramIsFound) {
    const auto programs = home() / "bin";
    std::ofstream(home() / ".profile") << "PATH=\"" << programs.string() << ":$PATH\"\nexport PATH\nsleep 1\n";
    if (FirstSessionKind::loginShellFinds("claude", ProcessEnvironment::own()))
        GTEST_SKIP() << "the login shell finds claude here";
    const auto shows = [](const AppModel::SessionPointer& session, const std::string& line) {
        return spinUntil([&] { return session->terminal()->screenText().find(line) != std::string::npos; });
    };
    EXPECT_EQ(runDelegate([&](AppDelegate& delegate) {
                  auto& model = delegate.model();
                  ASSERT_TRUE(spinUntil([&] {
                      return delegate.window()->is_active() && model.current() && model.current()->lastByteAt();
                  }));
                  Glib::spawn_command_line_sync("xdotool key super+t");
                  ASSERT_TRUE(spinUntil([&] { return model.sessions().size() == 2; }));
                  const auto agent = model.current();
                  EXPECT_EQ(agent->session.kind, SessionKind::claude);
                  EXPECT_TRUE(shows(agent, MissingPrograms::endedLine("claude")));
                  EXPECT_EQ(model.states(false).at(agent->session.id), SessionState::ended);

                  int turns = 0;
                  auto turning = Glib::signal_timeout().connect(
                      [&] {
                          ++turns;
                          return true;
                      },
                      20);
                  Glib::spawn_command_line_sync("xdotool key super+t");
                  ASSERT_TRUE(spinUntil([&] { return model.sessions().size() == 3; }));
                  turning.disconnect();
                  EXPECT_GE(turns, 10) << "the main loop waited for the login shell";
                  const auto standIn = model.current();
                  EXPECT_EQ(standIn->session.kind, SessionKind::terminal);
                  EXPECT_TRUE(shows(standIn, MissingPrograms::insteadLine("claude")));
                  ASSERT_TRUE(spinUntil([&] { return standIn->lastByteAt().has_value(); }));
                  spinFor(std::chrono::milliseconds(500));
                  EXPECT_TRUE(standIn->terminal()->isRunning());
                  EXPECT_EQ(model.states(false).at(standIn->session.id), SessionState::idle);

                  std::filesystem::create_directories(programs);
                  std::ofstream(programs / "claude") << "#!/bin/sh\necho claude runs with \"$@\"\nexec sleep 60\n";
                  std::filesystem::permissions(programs / "claude", std::filesystem::perms::owner_all);
                  Glib::spawn_command_line_sync("xdotool key super+t");
                  ASSERT_TRUE(spinUntil([&] { return model.sessions().size() == 4; }));
                  const auto found = model.current();
                  EXPECT_EQ(found->session.kind, SessionKind::claude);
                  EXPECT_TRUE(shows(found, "claude runs with --session-id"));
                  EXPECT_EQ(found->terminal()->screenText().find(MissingPrograms::insteadLine("claude")),
                            std::string::npos);
                  EXPECT_TRUE(found->terminal()->isRunning());
                  delegate.window()->get_application()->quit();
              }),
              0);
}

} // namespace
} // namespace lumvane
