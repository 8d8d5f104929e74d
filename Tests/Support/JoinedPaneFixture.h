/*
 * Puts a joined pane view into a real GTK window so that tests can lay out pane trees and ask the
 * shells what size they were given. Setup builds the view, its host, the window and the sessions,
 * and waits for the window to be laid out. A test then shows a tree and reads terminals by index.
 * The temporary folder is both where the sessions start and where their answers are written.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// Gives the joined view whatever size the test asks for, as a container would.
class JoinedPaneHost : public ManualLayout {
public:
    explicit JoinedPaneHost(JoinedPaneView& view) : view_(view) {
        add(view_);
        // Ignores the size the host itself was given, so the window's own layout does not change
        // the view's size.
        onLayout = [this](double, double) { place(view_, {0, 0, width, height}); };
    }
    void resize(double w, double h) {
        width = w;
        height = h;
        // Allocates the view at once; the layout queued below then places it at the same size.
        view_.size_allocate(Gtk::Allocation(0, 0, static_cast<int>(w), static_cast<int>(h)), -1);
        queue_allocate();
    }
    double width = 900;
    double height = 540;

private:
    JoinedPaneView& view_;
};

// A joined pane view in a real window at the screen's origin, over sessions of real shells on real
// pseudo-terminals (started the first time their pane is laid out).
class JoinedPaneFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        startGtk();
        setenv("SHELL", "/bin/sh", 1);
    }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(900, 540);
        view_ = std::make_unique<JoinedPaneView>(Keymap::standard());
        host_ = std::make_unique<JoinedPaneHost>(*view_);
        WindowBackdrop::install(*window_, *host_);
        // Ids start at 1 and indexes at 0, so terminal(0) belongs to id(1).
        for (std::uint8_t number = 1; number <= sessionCount(); ++number)
            sessions_.push_back(std::make_shared<TerminalSession>(
                Session(id(number), SessionKind::terminal, folder_.string()), true, [](const Diagnostics::Event&) {}));
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return host_->get_mapped() && host_->get_width() > 0; }));
    }

    void TearDown() override {
        // The sessions end while their view still exists, and the host goes before the view
        // because it holds a reference to it.
        for (auto& session : sessions_)
            static_cast<void>(session->end(Diagnostics::Ending::closed));
        view_->release();
        window_->destroy();
        window_.reset();
        host_.reset();
        view_.reset();
    }

    virtual std::uint8_t sessionCount() const { return 3; }

    // Right, then down: 1 at the left, 2 above 3 at the right.
    static PaneTree threePanes(std::uint8_t focus = 1) {
        return PaneTree(id(200), right(0.5, pane(1), down(0.5, pane(2), pane(3))), id(focus));
    }

    void showAndSettle(const PaneTree& tree) {
        view_->show(tree, sessions_, SessionList(), std::nullopt);
        // Frames left from an earlier tree end this wait at once; then only the 50 ms below give
        // the new tree time to settle.
        ASSERT_TRUE(spinUntil([&] { return view_->frames().has_value(); }));
        spinFor(std::chrono::milliseconds(50));
    }

    TimestampedTerminalView& terminal(int index) { return *sessions_[index]->terminal(); }

    // What `stty size` says in the session's shell.
    std::string sttySize(int index) {
        const auto out = folder_.path() / ("size" + std::to_string(index));
        // An answer left from an earlier call would otherwise be taken for the new one.
        std::filesystem::remove(out);
        terminal(index).send("stty size > " + out.string() + "\n");
        std::string text;
        spinUntil([&] {
            text = contents(out);
            // The shell creates the file empty before stty writes, so only a final newline marks a
            // whole answer, rows first, such as "24 80". On a timeout the text read so far is
            // returned, possibly empty.
            return !text.empty() && text.back() == '\n';
        });
        return text;
    }

    TemporaryFolder folder_;
    std::vector<std::shared_ptr<TerminalSession>> sessions_;
    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<JoinedPaneView> view_;
    std::unique_ptr<JoinedPaneHost> host_;
};

} // namespace lumvane::testing
