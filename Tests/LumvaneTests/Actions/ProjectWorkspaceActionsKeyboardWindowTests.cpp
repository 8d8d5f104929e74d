// The project and workspace actions given to the running program as a person gives them: chords
// typed with xdotool and menu items activated, over real login shells; the folder chooser is a
// stand-in that answers as a person would.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <giomm/simpleaction.h>
#include <gtkmm/application.h>
#include <gtkmm/filechooser.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/SessionList/SidebarMemory.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// Answers the folder it was given, or nothing, at once or when told; remembers where it was to open.
class ChooserDouble : public FolderChooser {
public:
    explicit ChooserDouble(std::optional<std::string> answer, bool atOnce = true)
        : answer_(std::move(answer)), atOnce_(atOnce) {}
    // With an answer at once, then runs before this returns, so the action is finished within the
    // call that began it. Otherwise the answer waits in pending, as with a dialog left open.
    void choose(Gtk::Window&, const std::string& startingIn, Answer then) override {
        openedIn = startingIn;
        if (atOnce_)
            return then(answer_);
        // The closure reads answer_ through this, so it has to be run while this chooser still
        // exists.
        pending = [this, then = std::move(then)] { then(answer_); };
    }
    // Static because the chooser itself is handed over to the actions; a test can still read these
    // afterwards. They also carry over from one chooser to the next.
    inline static std::optional<std::string> openedIn;
    inline static std::function<void()> pending;

private:
    std::optional<std::string> answer_;
    bool atOnce_;
};

class ProjectWorkspaceActionsKeyboardWindowTests : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        LastSessionKind kind(LastSessionKind::defaultPath());
        // Written to disk, not just chosen, because this object is gone before the program starts.
        // The write is tried only if the choice succeeded.
        ASSERT_TRUE(kind.choose(SessionKind::terminal) && kind.writeIfNeeded());
    }

    // Waits until the main window has the keyboard and its shell has spoken.
    static void ready(AppDelegate& delegate) {
        // Typed keys go to the active window, so typing before this holds could reach nothing. A
        // failed assertion here leaves this helper, not the test.
        ASSERT_TRUE(spinUntil([&] {
            return delegate.window()->is_active() && delegate.model().current() &&
                   delegate.model().current()->lastByteAt();
        }));
    }
    static void menu(AppDelegate& delegate, const std::string& name) {
        auto& application = *delegate.window()->get_application();
        const auto item = std::dynamic_pointer_cast<Gio::SimpleAction>(application.lookup_action(name));
        ASSERT_TRUE(item);
        // Activating a disabled action does nothing and reports nothing, so the wait turns that
        // into a visible failure.
        ASSERT_TRUE(spinUntil([&] { return item->get_enabled(); }));
        application.activate_action(name);
    }
    // Takes chords separated by spaces, pressed in turn. xdotool only sends the events, so the
    // main loop is run for a while afterwards to let the program act on them.
    static void keys(const std::string& keys) {
        xdotool("key --delay 40 " + keys);
        spinFor(200ms);
    }
    // Runs the steps in the launched program, which then quits also when a step failed.
    static int run(const std::function<void(AppDelegate&)>& steps) {
        return runDelegate([&](AppDelegate& delegate) {
            ready(delegate);
            // A failed assertion in the steps returns from their lambda alone, so the quit below
            // is still reached and the main loop ends.
            steps(delegate);
            delegate.window()->get_application()->quit();
        });
    }
    // Looked up afresh on each call, so a wait sees the workspace of that moment; callers copy the
    // id before they change anything.
    static const Workspace& current(AppDelegate& delegate) {
        return delegate.model().workspaceStore().list().current();
    }
};

TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, ProjectSettingsChangeTheHeaderAndTheStoredProject) {
    EXPECT_EQ(run([&](AppDelegate& delegate) {
                  auto& model = delegate.model();
                  const Uuid project = model.projects().projects().front().id;
                  // The menu helper passes just the action's name, so the selection is what tells
                  // which project is meant.
                  model.selectProject(project);
                  menu(delegate, "projectSettings");
                  auto& actions = *delegate.projectWorkspaceActions();
                  // The sheet existing is not enough: its window must be active, or the typed name
                  // would go to the main window.
                  ASSERT_TRUE(spinUntil([&] {
                      return actions.projectSheet() && actions.projectSheet()->frame().host().window()->is_active();
                  }));
                  // A second request while the sheet is up opens nothing more.
                  auto* sheet = actions.projectSheet();
                  menu(delegate, "projectSettings");
                  EXPECT_EQ(actions.projectSheet(), sheet);
                  xdotool("type --delay 40 'Core'");
                  // Down goes from the name to the icons, Right twice reaches the hammer, Down
                  // goes on to the colours, Right once reaches red, and Return accepts.
                  keys("Down Right Right Down Right Return");
                  ASSERT_TRUE(spinUntil([&] { return actions.projectSheet() == nullptr; }, 3s));
                  const Project& stored = model.projects().projects().front();
                  EXPECT_EQ(stored.name, "Core");
                  EXPECT_EQ(stored.icon, Project::Icon::hammer);
                  EXPECT_EQ(stored.colour, Project::Colour::red);
                  // Writes the state now, so that the file can be read in the next step.
                  model.writeState();
                  const std::string file = contents(ProjectStore::defaultPath());
                  EXPECT_NE(file.find("\"Core\""), std::string::npos);
                  EXPECT_NE(file.find("\"hammer\""), std::string::npos);

                  // Escape changes nothing.
                  menu(delegate, "projectSettings");
                  ASSERT_TRUE(spinUntil([&] { return actions.projectSheet() != nullptr; }));
                  ASSERT_TRUE(spinUntil([&] { return actions.projectSheet()->frame().host().window()->is_active(); }));
                  // Down and Right move the icon off the hammer first, so Escape has a real change
                  // to drop.
                  keys("Down Right Escape");
                  ASSERT_TRUE(spinUntil([&] { return actions.projectSheet() == nullptr; }, 3s));
                  EXPECT_EQ(model.projects().projects().front().icon, Project::Icon::hammer);
              }),
              0);
}

TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, NewProjectAddsTheChosenFolderAndACancelAddsNothing) {
    const fs::path folder = home() / "api";
    fs::create_directories(folder);
    EXPECT_EQ(run([&](AppDelegate& delegate) {
                  auto& model = delegate.model();
                  auto& actions = *delegate.projectWorkspaceActions();
                  // An empty answer is a cancel: the chooser is asked, as openedIn shows, but the
                  // project count stays at one.
                  actions.useChooser(std::make_unique<ChooserDouble>(std::nullopt));
                  keys("super+n");
                  EXPECT_EQ(model.projects().projects().size(), 1u);
                  EXPECT_EQ(ChooserDouble::openedIn, home().string());
                  actions.useChooser(std::make_unique<ChooserDouble>(folder.string()));
                  // The second chord for the same action; this time the chooser gives a folder.
                  keys("ctrl+shift+n");
                  // Must stop here on failure, since back() would otherwise give the project that
                  // was there before.
                  ASSERT_EQ(model.projects().projects().size(), 2u);
                  const Project& made = model.projects().projects().back();
                  EXPECT_EQ(made.directory, folder.string());
                  EXPECT_EQ(current(delegate).projects.back(), made.id);
                  EXPECT_TRUE(model.selection() == SidebarSelection::project(made.id));

                  // While the chooser is up no chord reaches an action.
                  actions.useChooser(std::make_unique<ChooserDouble>(std::nullopt, false));
                  // This chooser holds its answer back, which keeps the action open while the next
                  // chord is typed.
                  keys("super+n");
                  ASSERT_TRUE(ChooserDouble::pending);
                  const auto sessions = model.sessions().size();
                  // Would add a session if it got through, so the unchanged count shows that it
                  // was held off.
                  keys("super+t");
                  EXPECT_EQ(model.sessions().size(), sessions);
                  // The exchange empties the static before the call, so no closure pointing at
                  // this chooser is left behind for a later test.
                  std::exchange(ChooserDouble::pending, {})();
                  EXPECT_EQ(model.projects().projects().size(), 2u);
              }),
              0);
}

TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, NewWorkspacesStartASessionAndTheWalksMoveBetweenThem) {
    EXPECT_EQ(run([&](AppDelegate& delegate) {
                  auto& model = delegate.model();
                  const Uuid first = current(delegate).id;
                  menu(delegate, "newWorkspace");
                  ASSERT_TRUE(spinUntil([&] { return model.workspaceStore().list().workspaces().size() == 2; }));
                  const Uuid second = current(delegate).id;
                  EXPECT_NE(second, first);
                  EXPECT_EQ(model.workspaceStore().list().currentTitle(), WorkspaceList::proposedName(2));
                  // One session from the home and one started by the new workspace.
                  ASSERT_EQ(model.sessions().size(), 2u);
                  const auto started = model.current();
                  ASSERT_TRUE(started);
                  EXPECT_TRUE(spinUntil([&] { return started->lastByteAt().has_value(); }));

                  struct Step {
                      const char* keys;
                      Uuid workspace;
                  };
                  // The walk begins in the second workspace. Left goes to the first and a second
                  // Left stays there, so the walk does not wrap round; Right goes back. The
                  // numbers 1 and 2 go straight to a workspace, and 3 changes nothing because
                  // there are just two.
                  for (const Step& step : {Step{"super+alt+Left", first}, Step{"super+alt+Left", first},
                                           Step{"ctrl+shift+alt+Right", second}, Step{"super+alt+1", first},
                                           Step{"ctrl+shift+alt+2", second}, Step{"super+alt+3", second}}) {
                      // For the steps that should stay put, the wait below is met at once; the
                      // pause inside keys() is what gives a wrong move time to show.
                      keys(step.keys);
                      EXPECT_TRUE(spinUntil([&] { return current(delegate).id == step.workspace; }, 2s)) << step.keys;
                  }
                  // Every shell survives the walks.
                  for (const auto& session : model.sessions())
                      EXPECT_TRUE(session->tenure().started.has_value());
              }),
              0);
}

// The new workspace's list and each walk's slide in over the old one, which leaves with its column;
// with the desktop's animations off the new list simply takes the old one's place.
TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, NewWorkspacesAndTheWalksSlideTheListUnlessAnimationsAreOff) {
    SidebarMemory shown(SidebarMemory::defaultPath(), [] { return SidebarMemory::ownersCarriedOver(); });
    // Stored before the launch, so that the program opens with its list showing and there is a
    // column to slide.
    ASSERT_TRUE(shown.rememberShowing(true));
    EXPECT_EQ(run([&](AppDelegate& delegate) {
                  SessionSidebar& sidebar = delegate.window()->sidebar();
                  ASSERT_TRUE(spinUntil([&] { return sidebar.lane().get_width() > 1; }));
                  // Makes one change of workspace through go and checks how the list followed. A
                  // slide brings a new column and destroys the old one, while a plain change fills
                  // the same column again, so the fate of the old column tells the two apart.
                  const auto walk = [&](const std::function<void()>& go, bool slides) {
                      // A weak hold: it must not keep the old column alive, and it reads null once
                      // that column is destroyed.
                      const WeakWidget<SidebarColumnView> before(sidebar.column());
                      const Uuid from = current(delegate).id;
                      go();
                      ASSERT_TRUE(spinUntil([&] { return current(delegate).id != from; }, 2s));
                      if (slides)
                          EXPECT_TRUE(spinUntil([&] { return before.get() == nullptr; }, 2s)) << "no slide";
                      else
                          EXPECT_EQ(before.get(), &sidebar.column()) << "a slide with animations off";
                      // Once the change is over, no column may be left on its way out.
                      EXPECT_EQ(sidebar.slide().leaving(), nullptr);
                      EXPECT_EQ(sidebar.shown().workspace, current(delegate).id);
                      EXPECT_FALSE(sidebar.drawn().empty()) << "the new column shows the arriving list";
                  };
                  walk([&] { menu(delegate, "newWorkspace"); }, true);
                  walk([&] { keys("super+alt+Left"); }, true);
                  // This settings object is shared by the whole process, so the change reaches the
                  // running list at once.
                  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
                  walk([&] { keys("super+alt+Right"); }, false);
                  walk([&] { menu(delegate, "newWorkspace"); }, false);
                  // Put back for the tests that follow. A failed assertion inside walk returns
                  // from walk alone, so this line is still reached.
                  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
              }),
              0);
}

// The sheet's answers are applied only while they still hold: a rename, then a removal once the
// workspace's only session is stopped; the first workspace and its folder stay.
TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, WorkspaceSettingsRenameAndRemoveOnlyWhatTheModelAllows) {
    EXPECT_EQ(run([&](AppDelegate& delegate) {
                  auto& model = delegate.model();
                  auto& actions = *delegate.projectWorkspaceActions();
                  menu(delegate, "newWorkspace");
                  ASSERT_TRUE(spinUntil([&] { return model.workspaceStore().list().workspaces().size() == 2; }));
                  const Uuid second = current(delegate).id;
                  // Opens the sheet and waits until its window takes the keys; used once for the
                  // rename and once for the removal.
                  const auto open = [&] {
                      menu(delegate, "workspaceSettings");
                      ASSERT_TRUE(spinUntil([&] {
                          return actions.workspaceSheet() && actions.workspaceSheet()->frame().host().window()->is_active();
                      }));
                  };
                  open();
                  // Selects the proposed name so that the typing replaces it instead of adding to
                  // it.
                  keys("ctrl+a");
                  xdotool("type --delay 40 'Side'");
                  // Down and Return are the keys that remove the workspace further on; here the
                  // removal is not available, so Return just keeps the new name.
                  keys("Down Return");
                  ASSERT_TRUE(spinUntil([&] { return actions.workspaceSheet() == nullptr; }, 3s));
                  ASSERT_EQ(model.workspaceStore().list().workspaces().size(), 2u) << "a running session holds it";
                  EXPECT_EQ(current(delegate).name, "Side");

                  // The home project is in both workspaces, so every one of its shells holds the removal.
                  for (const auto& session : model.sessions())
                      model.stop(session);
                  // Stopping a session takes time, so the removal is awaited in the model before
                  // the sheet is opened again.
                  ASSERT_TRUE(spinUntil([&] { return model.workspaceSettings(second)->canRemove(); }, 5s));
                  open();
                  // The half-second beat shows the row available without a key.
                  ASSERT_TRUE(spinUntil([&] { return actions.workspaceSheet()->removal()->isAvailable(); }, 2s));
                  // The same keys as for the rename, but with the row available Return now removes
                  // the workspace.
                  keys("Down Return");
                  ASSERT_TRUE(spinUntil([&] { return actions.workspaceSheet() == nullptr; }, 3s));
                  EXPECT_EQ(model.workspaceStore().list().workspaces().size(), 1u);
                  EXPECT_NE(current(delegate).id, second);
                  // Removing a workspace takes it out of the list and leaves the folder on disk
                  // alone.
                  EXPECT_TRUE(fs::exists(home()));
              }),
              0);
}

} // namespace
} // namespace lumvane

namespace lumvane {
namespace {

// The desktop's chooser, as this machine has it without a portal: a file chooser window in folder
// mode, modal over the window, opening in the folder given.
TEST_F(ProjectWorkspaceActionsKeyboardWindowTests, TheDesktopChooserAsksForAFolder) {
    // A bare window stands in for the main window; the delegate is not run here, and the fixture
    // just provides the home.
    Gtk::Window over;
    over.present();
    ASSERT_TRUE(spinUntil([&] { return over.get_width() > 0; }));
    const auto chooser = FolderChooser::desktop();
    // The answer is ignored: the dialog is looked at while open and never answered.
    chooser->choose(over, home().string(), [](std::optional<std::string>) {});
    GtkFileChooser* dialog = nullptr;
    // The chooser does not hand out its window, so it is found among the visible top-level windows
    // by its type.
    ASSERT_TRUE(spinUntil([&] {
        for (Gtk::Window* window : Gtk::Window::list_toplevels())
            if (window->get_visible() && GTK_IS_FILE_CHOOSER(window->gobj()))
                dialog = GTK_FILE_CHOOSER(window->gobj());
        return dialog != nullptr;
    }, 5s));
    EXPECT_EQ(gtk_file_chooser_get_action(dialog), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
    // Declared outside the wait so that a failure can print the last folder seen.
    Glib::RefPtr<Gio::File> folder;
    EXPECT_TRUE(spinUntil([&] {
        // The call returns a reference that the caller owns, and the wrapper takes it over. The
        // folder may be null until the dialog has loaded it, hence the check before its path is
        // read.
        folder = Glib::wrap(gtk_file_chooser_get_current_folder(dialog));
        return folder && folder->get_path() == home().string();
    }, 3s)) << (folder ? folder->get_path() : "no folder");
}

} // namespace
} // namespace lumvane
