// The session and pane actions in the running program's delegate, on a temporary home and state
// folder, with login shells on real pseudo-terminals: commands given through the dispatch as the
// window in front sends them. They run alone: the command acts where the active window is.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdkmm/clipboard.h>
#include <gdkmm/display.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/application.h>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/DelegateRun.h"
#include "Support/DelegateSessions.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryHome.h"
#include "Support/TerminalGrid.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;
using SessionPointer = AppModel::SessionPointer;

class SessionActionsFocusWindowTests : public TemporaryHome {
protected:
    static void SetUpTestSuite() { startGtk(); }

    fs::path app() const { return home() / "app"; }
    fs::path inner() const { return app() / "inner"; }

    // The project of home/app with the sessions in it, the first current, and the rows; nothing at
    // all without sessions.
    void store(const std::vector<Session>& sessions, const JoinedRows& joined = {}) {
        fs::remove_all(StateFile::folder());
        fs::create_directories(inner());
        // New sessions run a login shell.
        LastSessionKind kind(LastSessionKind::defaultPath());
        ASSERT_TRUE(kind.choose(SessionKind::terminal) && kind.writeIfNeeded());
        if (sessions.empty())
            return;
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(app().string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, sessions.empty() ? std::nullopt : std::optional(sessions.front().id), joined);
        ASSERT_TRUE(store.writeIfNeeded());
    }
    Session terminal(std::uint8_t number, const fs::path& folder) const {
        return Session(id(number), SessionKind::terminal, folder.string());
    }

    // Runs the delegate with `body` once its main window is active, then quits.
    void run(const std::function<void(AppDelegate&)>& body) {
        EXPECT_EQ(runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
                      EXPECT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
                      body(delegate);
                      application.quit();
                  }),
                  0);
    }

    static Performed perform(AppDelegate& delegate, Action action) {
        return delegate.road()->dispatch.performCaptured(action);
    }
    static fs::path cwd(const SessionPointer& session) {
        std::error_code error;
        return session->tenure().started
                   ? fs::read_symlink("/proc/" + std::to_string(session->tenure().started->pid) + "/cwd", error)
                   : fs::path();
    }
    // Whether the process or any process below it is still in the process table.
    static bool anyLeft(pid_t root) {
        const auto table = ProcessTable::snapshot();
        return table && !ProcessTable::tree(root, *table).empty();
    }
};

// A new session follows the selected line, starts in the folder the selection stands on, and is
// current and selected with its shell there. On a first start the selection is the session the
// launch made at home.
TEST_F(SessionActionsFocusWindowTests, NewSessionOpensAfterTheSelectedLineInItsFolder) {
    enum class Selecting { firstSession, header, firstStart };
    struct Case {
        Selecting selecting;
        fs::path folder;
        std::size_t index;
    };
    const std::vector<Case> cases{
        {Selecting::firstSession, inner(), 1},
        {Selecting::header, app(), 2},
        {Selecting::firstStart, home(), 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.selecting));
        if (each.selecting == Selecting::firstStart)
            store({});
        else
            store({terminal(1, inner()), terminal(2, app())});
        const fs::path& folder = each.folder;
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            if (each.selecting == Selecting::header)
                model.selectProject(model.projects().projectFor(app().string())->id);
            const auto before = order(delegate);
            ASSERT_EQ(perform(delegate, Action::newSession), Performed::done);
            const auto after = order(delegate);
            ASSERT_EQ(after.size(), before.size() + 1);
            const Uuid made = after[each.index];
            EXPECT_EQ(model.selection(), SidebarSelection::session(made));
            ASSERT_TRUE(model.current());
            EXPECT_EQ(model.current()->session.id, made);
            EXPECT_EQ(model.current()->session.directory, folder.string());
            EXPECT_EQ(delegate.window()->split().current(), made) << "the main window shows the new session";
            ASSERT_TRUE(spinUntil([&] { return model.current()->lastByteAt().has_value(); }));
            const pid_t shell = model.current()->tenure().started->pid;
            std::error_code error;
            EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(shell) + "/cwd", error), folder) << error.message();
        });
    }
}

// A session opened beside the current one shares its row, right or below, starts in the shell's
// present folder, takes the selection, and each pane's program reads the grid its view was sized to.
TEST_F(SessionActionsFocusWindowTests, BesideOpensInTheRowInTheShellsFolderAtTheChangesSizes) {
    for (const Action action : {Action::newSessionRight, Action::newSessionDown}) {
        SCOPED_TRACE(caseName(action));
        store({terminal(1, app())});
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            const auto first = model.current();
            ASSERT_TRUE(first && spinUntil([&] { return first->lastByteAt() && model.mainPaneRoom(); }));
            first->terminal()->send("cd inner\n");
            ASSERT_TRUE(spinUntil([&] { return cwd(first) == inner(); }));
            ASSERT_EQ(perform(delegate, action), Performed::done);
            ASSERT_EQ(model.joined().trees.size(), 1u);
            const PaneTree& row = model.joined().trees.front();
            ASSERT_EQ(row.panes().size(), 2u);
            EXPECT_EQ(row.panes().front(), id(1));
            const auto opened = session(delegate, row.panes().back());
            ASSERT_TRUE(opened);
            EXPECT_EQ(model.current(), opened);
            EXPECT_EQ(model.selection(), SidebarSelection::session(opened->session.id));
            EXPECT_EQ(delegate.window()->split().current(), opened->session.id);
            ASSERT_TRUE(spinUntil([&] { return opened->lastByteAt().has_value(); }));
            EXPECT_EQ(cwd(opened), inner());
            for (const auto& each : {first, opened}) {
                SCOPED_TRACE(each->session.idText());
                EXPECT_TRUE(spinUntil([&] { return readsItsGrid(each, home()); }));
            }
            const auto& one = *first->terminal();
            const auto& two = *opened->terminal();
            if (action == Action::newSessionRight) {
                EXPECT_EQ(one.rows(), two.rows());
                EXPECT_LT(std::abs(one.columns() - two.columns()), 3);
            } else {
                EXPECT_EQ(one.columns(), two.columns());
                EXPECT_LT(std::abs(one.rows() - two.rows()), 3);
            }
        });
    }
}

// Closing ends the session's shell and everything under it, takes it out of its row and selects
// the neighbouring line; a session closed from a window of its own closes the window it empties,
// which leaves the round.
TEST_F(SessionActionsFocusWindowTests, ClosingEndsTheShellAndSelectsTheNeighbour) {
    struct Case {
        std::uint8_t closed;
        JoinedRows joinedAfter;
        std::uint8_t selectedAfter;
    };
    // 1 alone, then the row 2|3, then the row 4|5|6; a pane leaving a row is replaced by its
    // neighbour in the row.
    const PaneTree pair(id(50), right(0.5, pane(2), pane(3)), id(2));
    const PaneTree triple(id(51), right(0.5, pane(4), right(0.5, pane(5), pane(6))), id(4));
    const std::vector<Case> cases{
        {1, JoinedRows({pair, triple}), 2},
        {3, JoinedRows({triple}), 2},
        {5, JoinedRows({pair, PaneTree(id(51), right(0.5, pane(4), pane(6)), id(4))}), 6},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.closed));
        store({terminal(1, app()), terminal(2, app()), terminal(3, app()), terminal(4, app()), terminal(5, app()),
               terminal(6, app())},
              JoinedRows({pair, triple}));
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            const auto closing = session(delegate, id(each.closed));
            const pid_t shell = started(closing);
            ASSERT_NE(shell, 0);
            closing->terminal()->send("sleep 300 &\n");
            ASSERT_TRUE(spinUntil([&] {
                const auto table = ProcessTable::snapshot();
                return table && ProcessTable::tree(shell, *table).size() >= 2;
            }));
            ASSERT_TRUE(model.select(id(each.closed)));
            ASSERT_EQ(perform(delegate, Action::closeSession), Performed::done);
            EXPECT_FALSE(session(delegate, id(each.closed)));
            EXPECT_EQ(model.joined().trees.size(), each.joinedAfter.trees.size());
            for (std::size_t row = 0; row < each.joinedAfter.trees.size() && row < model.joined().trees.size(); ++row)
                EXPECT_EQ(model.joined().trees[row].panes(), each.joinedAfter.trees[row].panes());
            EXPECT_EQ(model.selection(), SidebarSelection::session(id(each.selectedAfter)));
            EXPECT_TRUE(spinUntil([&] { return !anyLeft(shell); })) << "the closed shell's processes are left";
        });
    }
}

TEST_F(SessionActionsFocusWindowTests, ClosingTheSessionOfAWindowClosesTheWindowItEmpties) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& routines = delegate.actions()->routines;
        // A window of its own for session 3, as detaching it makes one.
        const SessionList list = model.list();
        ASSERT_EQ(delegate.detached().detach(SidebarSelection::session(id(3)), &list),
                  DetachedSessions::Detaching::detach(id(3)));
        const auto record = delegate.detached().window(id(3));
        ASSERT_TRUE(record);
        routines.adopt(std::make_unique<SessionWindow>(record->id, model.workspaceStore().list().current().id,
                                                       Size{700, 450}, Size{400, 250}));
        auto& window = *routines.sessionWindow(record->id);
        routines.showWindowRow(window);
        window.window().present();
        static_cast<void>(delegate.round().cameForward(WindowRound::Window::session(record->id)));
        ASSERT_TRUE(spinUntil([&] { return window.window().is_active() && session(delegate, id(3))->lastByteAt(); }));
        const pid_t shell = session(delegate, id(3))->tenure().started->pid;
        ASSERT_EQ(perform(delegate, Action::closeSession), Performed::done);
        EXPECT_FALSE(session(delegate, id(3)));
        EXPECT_FALSE(routines.sessionWindow(record->id));
        EXPECT_TRUE(delegate.detached().windows().empty());
        EXPECT_EQ(delegate.round().order, std::vector{WindowRound::Window::main()});
        EXPECT_TRUE(spinUntil([&] { return !anyLeft(shell); }));
        EXPECT_EQ(order(delegate), (std::vector{id(1), id(2)}));
    });
}

// Stopping ends the shell and keeps the session in its place; starting it again runs a new shell
// in the same pane.
TEST_F(SessionActionsFocusWindowTests, StopSessionStopsAndStartsTheSessionInItsPane) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        const auto current = delegate.model().current();
        ASSERT_TRUE(current && spinUntil([&] { return current->lastByteAt().has_value(); }));
        const pid_t first = current->tenure().started->pid;
        ASSERT_EQ(perform(delegate, Action::stopSession), Performed::done);
        EXPECT_TRUE(current->session.isStopped);
        EXPECT_TRUE(spinUntil([&] { return !anyLeft(first); }));
        ASSERT_EQ(perform(delegate, Action::stopSession), Performed::done);
        EXPECT_FALSE(current->session.isStopped);
        ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
        EXPECT_NE(current->tenure().started->pid, first);
        EXPECT_EQ(order(delegate), (std::vector{id(1), id(2)}));
        EXPECT_EQ(delegate.model().current(), current);
    });
}

// The text size commands act from every front, the main window and none at all, and stop at the
// bounds.
TEST_F(SessionActionsFocusWindowTests, TextSizeCommandsChangeTheSizeWithinItsBounds) {
    struct Case {
        int from;
        Action action;
        std::optional<int> to; // none: refused
    };
    const std::vector<Case> cases{
        {13, Action::biggerText, 14},
        {13, Action::smallerText, 12},
        {20, Action::actualSize, 13},
        {TerminalTextSize::largest, Action::biggerText, std::nullopt},
        {TerminalTextSize::smallest, Action::smallerText, std::nullopt},
        {13, Action::actualSize, std::nullopt},
    };
    store({terminal(1, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& dispatch = delegate.road()->dispatch;
        for (const bool uncaptured : {false, true})
            for (const auto& each : cases) {
                SCOPED_TRACE(std::string(caseName(each.action)) + " from " + std::to_string(each.from) +
                             (uncaptured ? " with no window" : ""));
                model.setTextSize(TerminalTextSize(each.from));
                const Performed performed = uncaptured ? dispatch.perform(each.action, dispatch.uncaptured())
                                                       : perform(delegate, each.action);
                EXPECT_EQ(performed, each.to ? Performed::done : Performed::refused);
                EXPECT_EQ(model.settings().settings().textSize.points(), each.to.value_or(each.from));
                EXPECT_EQ(model.current()->terminal()->fontPoints(), each.to.value_or(each.from));
            }
    });
}

// An agent session's id goes to the clipboard as plain text and its pane shows the notice; About
// is one dialog, shown again when asked again.
TEST_F(SessionActionsFocusWindowTests, CopyingTheSessionIDAndAbout) {
    store({terminal(1, app()), Session(id(2), SessionKind::claude, app().string())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        EXPECT_EQ(perform(delegate, Action::copySessionID), Performed::refused) << "a plain terminal has no id to copy";
        ASSERT_TRUE(model.select(id(2)));
        delegate.actions()->routines.refresh();
        const auto laidOut = [&]() -> const JoinedPaneView::Leaf* {
            const auto* joined = delegate.window()->pane().joined();
            return joined && joined->frames() ? joined->leaf(id(2)) : nullptr;
        };
        ASSERT_TRUE(spinUntil([&] { return laidOut() != nullptr; })) << "the main window shows the agent's pane";
        ASSERT_EQ(perform(delegate, Action::copySessionID), Performed::done);
        std::optional<std::string> copied;
        Gdk::Display::get_default()->get_clipboard()->read_text_async(
            [&](const Glib::RefPtr<Gio::AsyncResult>& result) {
                copied = Gdk::Display::get_default()->get_clipboard()->read_text_finish(result);
            });
        ASSERT_TRUE(spinUntil([&] { return copied.has_value(); }));
        EXPECT_EQ(*copied, session(delegate, id(2))->session.idText());
        const auto& notice = laidOut()->acknowledgement.copied();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->session, id(2));


        const auto dialogs = [] {
            std::vector<Gtk::AboutDialog*> found;
            for (Gtk::Window* each : Gtk::Window::list_toplevels())
                if (auto* dialog = dynamic_cast<Gtk::AboutDialog*>(each); dialog && dialog->get_visible())
                    found.push_back(dialog);
            return found;
        };
        for (int time = 0; time < 2; ++time) {
            ASSERT_EQ(perform(delegate, Action::about), Performed::done);
            ASSERT_TRUE(spinUntil([&] { return dialogs().size() == 1 && dialogs().front()->get_mapped(); }));
            EXPECT_EQ(dialogs().front()->get_program_name(), "Lumvane");
            dialogs().front()->close();
            ASSERT_TRUE(spinUntil([&] { return dialogs().empty(); }));
        }
    });
}

// Copy, paste and select all act on the terminal the command came with. A paste reaches `cat -v`
// bracketed, with no escape inside, once the program asked for it, and as it is otherwise; it is
// the user answering at the pane, so a waiting session stops waiting.
TEST_F(SessionActionsFocusWindowTests, EditCommandsActOnTheTerminalTheyCameWith) {
    store({terminal(1, app())});
    run([&](AppDelegate& delegate) {
        const auto shown = delegate.model().current();
        ASSERT_TRUE(shown && spinUntil([&] { return shown->lastByteAt().has_value(); }));
        auto& view = *shown->terminal();
        view.focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return view.hasTerminalFocus(); }));
        const auto clipboard = Gdk::Display::get_default()->get_clipboard();
        struct Case {
            bool bracketed;
            std::string shown;
        };
        const Case cases[] = {{false, "<pl^[ain>"}, {true, "<^[[200~brain^[[201~>"}};
        for (const auto& each : cases) {
            SCOPED_TRACE(each.bracketed ? "bracketed" : "plain");
            view.send(std::string("clear; stty -echo; ") + (each.bracketed ? "printf '\\033[?2004h'; " : "") +
                      "printf '<'; cat -v; echo; echo ended\n");
            ASSERT_TRUE(spinUntil([&] { return view.screenText().find('<') == 0 && view.bracketedPaste() == each.bracketed; }));
            // The shell works, then waits for an answer, as an agent asking a question does.
            view.feed("\x1b]7501;state=working\x07\x1b]7501;state=blocked:kind=question\x07");
            ASSERT_TRUE(spinUntil([&] { return shown->session.isWaiting; }));
            clipboard->set_text(each.bracketed ? "br\x1b" "ain" : "pl\x1b" "ain");
            ASSERT_EQ(perform(delegate, Action::paste), Performed::done);
            ASSERT_TRUE(spinUntil([&] { return !shown->session.isWaiting; })) << "the paste answered the session";
            view.send(">\n");
            EXPECT_TRUE(spinUntil([&] { return view.screenText().find(each.shown) != std::string::npos; }))
                << view.screenText();
            // End of input at the start of a line ends cat, and the shell reads commands again.
            view.send("\x04");
            ASSERT_TRUE(spinUntil([&] { return view.screenText().find("ended") != std::string::npos; }));
        }

        ASSERT_EQ(perform(delegate, Action::selectAll), Performed::done);
        ASSERT_EQ(perform(delegate, Action::copy), Performed::done);
        std::optional<std::string> copied;
        clipboard->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
            copied = clipboard->read_text_finish(result);
        });
        ASSERT_TRUE(spinUntil([&] { return copied.has_value(); }));
        EXPECT_NE(copied->find("^[[200~brain^[[201~"), std::string::npos) << *copied;
    });
}

// A project header closes its project when nothing of it runs; with a session running there the
// command is refused with the note that says so, and the project stays.
TEST_F(SessionActionsFocusWindowTests, ClosingAProjectHeader) {
    store({terminal(1, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& dispatch = delegate.road()->dispatch;
        ASSERT_TRUE(spinUntil([&] { return model.current()->lastByteAt().has_value(); }));
        const auto running = model.projects().projectFor(app().string())->id;
        fs::create_directories(home() / "quiet");
        const auto quiet = model.newProject((home() / "quiet").string());
        ASSERT_TRUE(quiet);
        delegate.actions()->routines.settle();

        model.selectProject(running);
        delegate.actions()->routines.refresh();
        const auto answer = dispatch.facts.answer(Action::closeSession, *dispatch.capture.capture());
        EXPECT_EQ(answer.reason(), "app has 1 session still running. Stand on it and close it with ⌘W.");
        EXPECT_EQ(perform(delegate, Action::closeSession), Performed::refused);
        EXPECT_TRUE(model.projects().projectFor(app().string()));

        model.selectProject(quiet->id);
        delegate.actions()->routines.refresh();
        ASSERT_EQ(perform(delegate, Action::closeSession), Performed::done);
        const auto& shown = model.workspaceStore().list().current().projects;
        EXPECT_EQ(std::ranges::count(shown, quiet->id), 0) << "the quiet project left the workspace";
        EXPECT_EQ(std::ranges::count(shown, running), 1);
    });
}

// Panes open beside the current one until the row has no room left; the refusal then names what
// is missing, and nothing opens.
TEST_F(SessionActionsFocusWindowTests, BesideIsRefusedWithItsReasonOnceTheRowIsFull) {
    struct Case {
        Action action;
        std::string reason;
    };
    const Case cases[] = {{Action::newSessionRight, "There is not enough width for another pane."},
                          {Action::newSessionDown, "There is not enough height for another pane."}};
    for (const auto& each : cases) {
        SCOPED_TRACE(caseName(each.action));
        store({terminal(1, app())});
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            auto& dispatch = delegate.road()->dispatch;
            ASSERT_TRUE(spinUntil([&] { return model.current()->lastByteAt() && model.mainPaneRoom(); }));
            std::size_t opened = 0;
            while (opened < 20 && perform(delegate, each.action) == Performed::done) {
                ++opened;
                spinFor(std::chrono::milliseconds(50));
            }
            ASSERT_GT(opened, 0u);
            ASSERT_LT(opened, 20u);
            const auto panes = model.sessions().size();
            EXPECT_EQ(dispatch.facts.answer(each.action, *dispatch.capture.capture()).reason(), each.reason);
            EXPECT_EQ(perform(delegate, each.action), Performed::refused);
            EXPECT_EQ(model.sessions().size(), panes);
        });
    }
}

} // namespace
} // namespace lumvane
