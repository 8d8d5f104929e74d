#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtkmm/gestureclick.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/KeyPress.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/PaneStripView.h"
#include "Lumvane/Windows/TerminalFindBar.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

class JoinedPaneView;

// Find in one pane's terminal, behind the bar in that pane's strip: one per joined view, made by
// it and keeping one bar for its life. A find lives only while the bar holds the keyboard of the
// active window and the pane is still the one it opened on; any sign that it no longer applies (a
// click elsewhere, another window, another focus, a restarted program, a narrowed or hidden pane, a
// new host) closes it without a word. Every operation checks that first. Main thread only.
class TerminalFindController : public TerminalSession::FindController,
                               public std::enable_shared_from_this<TerminalFindController> {
public:
    explicit TerminalFindController(JoinedPaneView& host);
    ~TerminalFindController() override;
    TerminalFindController(const TerminalFindController&) = delete;
    TerminalFindController& operator=(const TerminalFindController&) = delete;

    // Opens the bar for `session` on `strip`, or gives the field the keyboard again when this very
    // find is open.
    void open(const std::shared_ptr<TerminalSession>& session, PaneStripView& strip);
    // Closes the open find; restoring gives the terminal the keyboard when the bar held it.
    void dismiss(bool restoringFocus) override;
    void search(TerminalFind::Direction direction);
    void edit(const std::string& query);
    // The results may be stale: `cause` is output or layout.
    void invalidate(TerminalFind::Status cause) override;
    // The host placed its chrome; `width` is the focused pane's terminal width in its frames.
    void layout(double width);
    // A key press while a find is open in the active window; true when it was taken.
    bool intercept(const KeyPress& press, const std::function<void(Action)>& perform);

    bool valid() const;
    bool ownsInput() const;
    bool hasQuery() const;

    const std::optional<TerminalFind>& state() const { return state_; }
    TerminalFindBar& bar() { return bar_; }
    std::shared_ptr<TerminalSession> session() const { return session_.lock(); }
    Gtk::Window* entryWindow() const { return entryWindow_.get(); }

private:
    bool validIn(const Gtk::Window* window) const;
    bool barHoldsTheKeys() const;
    bool barHoldsTheKeysOf(const Gtk::Window* window) const;
    void watch(Gtk::Window& window);
    void unwatch();
    void windowUpdated();
    void pressedIn(Gtk::Window& window, double x, double y);
    void receipt(std::string_view phase, std::optional<double> duration = std::nullopt);

    JoinedPaneView& host_;
    std::weak_ptr<TerminalSession> session_;
    WeakWidget<PaneStripView> strip_;
    WeakWidget<Gtk::Window> entryWindow_;
    std::uint64_t startGeneration_ = 0;
    std::optional<TerminalFind> state_;
    TerminalFindBar bar_;
    std::vector<sigc::connection> watches_;
    Glib::RefPtr<Gtk::GestureClick> pointer_;
    bool alternate_ = false;
    std::optional<Rect> lastGeometry_;
    std::optional<std::array<int, 2>> lastGrid_;
    bool ending_ = false;
};

} // namespace lumvane
