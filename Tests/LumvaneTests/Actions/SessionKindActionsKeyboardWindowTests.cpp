// The actions that ask for a session's kind, and renaming, given as a person gives them to the
// running program: chords typed with xdotool in their Super and Ctrl+Shift forms, the sheet
// answered with its keys, a menu item activated (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <giomm/simpleaction.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

class SessionKindActionsKeyboardWindowTests : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        startOver();
        // The agent a codex session runs: a stand-in that says it ran, found on the path the
        // login shell reads from the home's profile.
        const fs::path bin = home() / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "codex") << "#!/bin/sh\n[ \"$1\" = --help ] && { echo usage; exit 0; }\n"
                                        "echo \"$PWD\" > \"$HOME/codex-ran\"\nexec sleep 60\n";
        fs::permissions(bin / "codex", fs::perms::owner_all);
        std::ofstream(home() / ".profile") << "PATH=\"$HOME/bin:$PATH\"\n";
    }

    // The one plain session alone again, and the terminal as the last kind.
    void startOver() {
        SessionStore store(SessionStore::defaultPath());
        store.record({Session(id(1), SessionKind::terminal, home().string())}, id(1), {});
        // Unchanged since the last run, there is nothing to write.
        static_cast<void>(store.writeIfNeeded());
        LastSessionKind kind(LastSessionKind::defaultPath());
        if (kind.choose(SessionKind::terminal)) {
            ASSERT_TRUE(kind.writeIfNeeded());
        }
    }

    static void keys(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool " + arguments);
        spinFor(80ms);
    }

    // Runs the delegate with `body` once the main window is active and its shell has started.
    static void run(const std::function<void(AppDelegate&)>& body) {
        EXPECT_EQ(runDelegate([&](AppDelegate& delegate) {
                      auto& model = delegate.model();
                      EXPECT_TRUE(spinUntil([&] {
                          return delegate.window()->is_active() && model.current() && model.current()->lastByteAt();
                      }));
                      body(delegate);
                      delegate.window()->get_application()->quit();
                  }),
                  0);
    }

    // The kind sheet, once it is up with the keyboard.
    static SessionKindSheet* sheetUp(AppDelegate& delegate) {
        SessionKindSheet* sheet = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            sheet = delegate.kindActions()->kinds();
            return sheet && sheet->host().window()->is_active();
        }, 3s));
        return sheet;
    }

    static bool sheetGone(AppDelegate& delegate) {
        return spinUntil([&] { return delegate.kindActions()->kinds() == nullptr; }, 3s);
    }
};

// Both forms of the chord open the sheet at the last kind; the kind answered is the new
// session's, remembered as the last one, and its program runs in the new session's terminal.
TEST_F(SessionKindActionsKeyboardWindowTests, ChoosingAKindOpensASessionOfIt) {
    struct Case {
        std::string chord;
        std::string answer;
        SessionKind kind;
    };
    const std::vector<Case> cases{{"super+alt+t", "3", SessionKind::codex},
                                  {"ctrl+shift+alt+t", "Return", SessionKind::terminal}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.chord);
        fs::remove(home() / "codex-ran");
        startOver();
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            const auto before = model.sessions().size();
            keys("key " + each.chord);
            SessionKindSheet* sheet = sheetUp(delegate);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->choice().kind, SessionKind::terminal);
            EXPECT_EQ(std::string(sheet->bandTitle().get_text()), "What runs in the next session");
            keys("key " + each.answer);
            ASSERT_TRUE(sheetGone(delegate));
            ASSERT_TRUE(spinUntil([&] { return model.sessions().size() == before + 1; }));
            const auto made = model.current();
            ASSERT_TRUE(made);
            EXPECT_EQ(made->session.kind, each.kind);
            EXPECT_EQ(model.lastKind().kind(), each.kind);
            EXPECT_EQ(delegate.window()->split().current(), made->session.id);
            if (each.kind == SessionKind::codex)
                EXPECT_TRUE(spinUntil([&] { return fs::exists(home() / "codex-ran"); }, 5s))
                    << "the agent's program never ran";
            else
                EXPECT_TRUE(spinUntil([&] { return made->lastByteAt().has_value(); }));
        });
    }
}

// Escape asks nothing of the model.
TEST_F(SessionKindActionsKeyboardWindowTests, EscapeOpensNothing) {
    run([&](AppDelegate& delegate) {
        const auto before = delegate.model().sessions().size();
        keys("key super+alt+t");
        ASSERT_TRUE(sheetUp(delegate));
        keys("key Escape");
        ASSERT_TRUE(sheetGone(delegate));
        spinFor(200ms);
        EXPECT_EQ(delegate.model().sessions().size(), before);
    });
}

// The band names the pane the session opens beside; the kind picked opens there, and counts as
// the last kind since it was chosen for it.
TEST_F(SessionKindActionsKeyboardWindowTests, ChoosingBesideOpensThePickedKindBesideThePane) {
    struct Case {
        std::string chord;
        std::string band;
    };
    const std::vector<Case> cases{{"super+alt+apostrophe", "What runs to the right of \u201c"},
                                  {"super+alt+shift+apostrophe", "What runs below \u201c"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.chord);
        startOver();
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            const std::string title = model.list().lineContaining(id(1))->rows.front().title;
            keys("key " + each.chord);
            SessionKindSheet* sheet = sheetUp(delegate);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(std::string(sheet->bandTitle().get_text()), each.band + title + "\u201d");
            keys("key 1");
            ASSERT_TRUE(sheetGone(delegate));
            ASSERT_TRUE(spinUntil([&] { return model.joined().trees.size() == 1; }));
            const auto panes = model.joined().trees.front().panes();
            ASSERT_EQ(panes.size(), 2u);
            EXPECT_EQ(panes.front(), id(1));
            const auto opened = delegate.actions()->routines.session(panes.back());
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->session.kind, SessionKind::terminal);
            EXPECT_TRUE(spinUntil([&] { return opened->lastByteAt().has_value(); }));
        });
    }
}

// The pane closed while the sheet was up: the answer opens nothing and the question is cancelled.
TEST_F(SessionKindActionsKeyboardWindowTests, APaneClosedWhileTheSheetIsUpGetsNothing) {
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& dispatch = delegate.road()->dispatch;
        const auto standing = dispatch.capture.capture();
        ASSERT_TRUE(standing);
        keys("key super+alt+apostrophe");
        ASSERT_TRUE(sheetUp(delegate));
        ASSERT_EQ(dispatch.perform(Action::closeSession, *standing), Performed::done);
        const auto left = model.sessions().size();
        keys("key 1");
        ASSERT_TRUE(sheetGone(delegate));
        spinFor(200ms);
        EXPECT_EQ(model.sessions().size(), left);
        EXPECT_TRUE(model.joined().trees.empty());
        ASSERT_TRUE(delegate.kindActions()->besideChoice());
        EXPECT_TRUE(delegate.kindActions()->besideChoice()->isCancelled());
    });
}

// The menu's item asks for the name; what is typed there is the session's name in the list.
TEST_F(SessionKindActionsKeyboardWindowTests, RenamingThroughTheMenu) {
    run([&](AppDelegate& delegate) {
        auto& application = *delegate.window()->get_application();
        const auto item = std::dynamic_pointer_cast<Gio::SimpleAction>(application.lookup_action("renameSession"));
        ASSERT_TRUE(item);
        ASSERT_TRUE(spinUntil([&] { return item->get_enabled(); }));
        application.activate_action("renameSession");
        SessionNameSheet* sheet = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            sheet = delegate.sheetActions()->naming();
            return sheet && sheet->frame().host().window()->is_active();
        }, 3s));
        keys("type --delay 30 'deploy'");
        keys("key Return");
        ASSERT_TRUE(spinUntil([&] { return delegate.sheetActions()->naming() == nullptr; }, 3s));
        EXPECT_EQ(delegate.model().current()->session.givenName, "deploy");
        EXPECT_EQ(delegate.model().list().lineContaining(id(1))->rows.front().title, "deploy");
    });
}

} // namespace
} // namespace lumvane
