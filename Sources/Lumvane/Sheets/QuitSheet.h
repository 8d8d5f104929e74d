#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <sigc++/connection.h>

#include "Lumvane/Sheets/SheetGround.h"
#include "Lumvane/Sheets/SheetHost.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Sidebar/SessionStateMark.h"
#include "LumvaneCore/Sessions/QuitQuestion.h"

namespace lumvane {

// The question before a quit that would end running sessions: a heading and a line, up to four of
// those sessions with their state marks, a line counting the ones left out, and the key that quits.
// It has no buttons and no keys of its own: the application's key road answers it by setting
// `answer` and ending it. While up it asks for the question again every half second and rebuilds
// its rows only when the answer changed; the marks of working sessions step while animations are
// on. Lengths are taken at the interface size of the moment a view is built. Main thread only.
class QuitSheet : public std::enable_shared_from_this<QuitSheet> {
public:
    using Asking = std::function<QuitQuestion()>;
    using Answer = std::function<void(bool yes)>;

    // Lengths at 100 %.
    static constexpr double baseWidth = 420;
    static constexpr double rowHeight = 26;
    static constexpr double sideInset = 20;

    // Asks the question once, so the sheet shows the question of the moment it is made.
    static std::shared_ptr<QuitSheet> make(Asking asItStandsNow);
    ~QuitSheet();
    QuitSheet(const QuitSheet&) = delete;
    QuitSheet& operator=(const QuitSheet&) = delete;

    // Sizes the sheet for `over` and begins it there. `then` runs once, on a later turn after the
    // sheet ended, with `answer`; with false when the sheet object is gone by then.
    void show(Gtk::Window& over, Answer then);
    // Asks the question again and rebuilds the rows when it changed.
    void reconsider();
    // Writes the quit key as the current keyboard layout prints it.
    void refreshKeyLabels();
    // Ends the sheet; the application sets `answer` first.
    void end() { host_.end(); }

    bool answer = false;

    const std::optional<QuitQuestion>& question() const { return question_; }
    // The marks of the rows shown, in row order.
    const std::vector<SessionStateMark*>& marks() const { return marks_; }
    // How many times the rows were built.
    long rebuilds() const { return rebuilds_; }
    // Whether the working marks are stepping now.
    bool moving() const { return motion_.connected(); }
    SheetHost& host() { return host_; }
    Gtk::Box& content() { return root_; }
    Gtk::Label& heading() { return heading_; }
    Gtk::Label& line() { return line_; }
    Gtk::Box& list() { return list_; }
    Gtk::Separator& listRule() { return listRule_; }
    ChordBadge& quitKey() { return quitKey_; }

private:
    explicit QuitSheet(Asking asItStandsNow);

    void build();
    void buildHeader();
    void showRows(const QuitQuestion& question);
    std::unique_ptr<Gtk::Widget> rowView(const QuitQuestion::Row& row, SessionStateMark& mark);
    std::unique_ptr<Gtk::Widget> moreView(const std::string& remainder);
    void keepCurrent(bool on);
    void step();
    void resizeToFit();
    double fittingHeight();

    Asking asItStandsNow_;
    std::optional<QuitQuestion> question_;
    std::vector<SessionStateMark*> marks_;
    std::vector<std::unique_ptr<Gtk::Widget>> listed_;
    double width_ = baseWidth;
    double height_ = 0;
    long rebuilds_ = 0;
    sigc::connection beat_;
    sigc::connection motion_;

    SheetGround root_;
    Gtk::Box header_;
    Gtk::Label heading_;
    Gtk::Label line_;
    Gtk::Separator listRule_;
    Gtk::Box list_;
    Gtk::Separator footRule_;
    Gtk::Box foot_;
    Gtk::Label quitWord_;
    ChordBadge quitKey_;
    SheetHost host_; // goes first, taking its window and the views with it
};

} // namespace lumvane
