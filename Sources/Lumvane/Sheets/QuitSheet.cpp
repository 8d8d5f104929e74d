/*
 * Shows a question about quitting with a list of sessions, and keeps both up to date while the
 * sheet is up. reconsider() fetches the question, and only a changed one rebuilds the rows,
 * restarts the marks' motion and fits the height again. Two timers drive this, one that asks again
 * and one that steps the marks; both hold the sheet weakly and run on the main loop, so a tick
 * never falls in the middle of a rebuild. show() has to start the first timer before it calls
 * step(), which looks at whether that timer is connected.
 */
#include "Lumvane/Sheets/QuitSheet.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SheetFoot.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/SessionIDCopyView.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/SessionList/SessionMotion.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double headingText = 18;
constexpr double lineText = 13;
constexpr double titleText = 13;
constexpr double projectText = 11;
constexpr double moreText = 12;
constexpr double headerTop = 16;
constexpr double lineTop = 4;
constexpr double headerLineBottom = 16;
constexpr double listInset = 10;
constexpr double titleAfterMark = 9;
constexpr double titleBeforeProject = 12;
constexpr unsigned beatMilliseconds = 500;
// A fitting height this close to the shown one leaves the sheet as it is.
constexpr double heightTolerance = 0.5;

// The row titles' indent: the mark's side and the gap after it.
double titleIndent() { return SessionStateMark::side() + scaled(titleAfterMark); }

void hideFromAssistiveTools(Gtk::Widget& view) {
    // The C call takes pairs of state and value, and -1 ends the list.
    gtk_accessible_update_state(GTK_ACCESSIBLE(view.gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
}

// One session: its mark, its title giving way, its project kept whole at the trailing edge. Read by
// assistive tools as one label: the state's words, the title and the project.
class QuitRow : public AccessibleRole, public ManualLayout {
public:
    // Glib::ObjectBase is a virtual base, so the row initialises it itself; the name given there
    // registers a widget type of its own.
    explicit QuitRow(const QuitQuestion::Row& row)
        : Glib::ObjectBase("LumvaneQuitRow"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LABEL) {
        mark.setState(row.state);
        Surfaces::font(title_, scaled(titleText));
        title_.set_text(row.title);
        title_.set_ellipsize(Pango::EllipsizeMode::END);
        title_.set_xalign(0);
        title_.set_single_line_mode(true);
        Surfaces::font(project_, scaled(projectText));
        Surfaces::ink(project_, Surfaces::label(1));
        project_.set_text(row.project);
        project_.set_single_line_mode(true);
        for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&mark, &title_, &project_}) {
            hideFromAssistiveTools(*part);
            add(*part);
        }
        Surfaces::accessibleLabel(*this, std::string(said(row.state)) + ", " + row.title + ", " + row.project);
        set_size_request(-1, whole(scaled(QuitSheet::rowHeight)));
    }

    SessionStateMark mark;

protected:
    void layout(double width, double height) override {
        const double side = SessionStateMark::side();
        place(mark, Rect(0, (height - side) / 2, side, side));
        const Size project = fitting(project_);
        place(project_, Rect(width - project.width, (height - project.height) / 2, project.width, project.height));
        const double leading = titleIndent();
        // The title gets what the others leave. In a row 380 wide, with a project 60 wide and a
        // mark of, say, 14, it starts at 14 + 9 = 23 and gets 380 - 60 - 12 - 23 = 285. A project
        // too wide for the row leaves it 0, never a negative width.
        const double across = std::max(0.0, width - project.width - scaled(titleBeforeProject) - leading);
        const double tall = fitting(title_, across).height;
        place(title_, Rect(leading, (height - tall) / 2, across, tall));
    }

private:
    Gtk::Label title_;
    Gtk::Label project_;
};

// A repeating timer on the main loop that holds the sheet weakly and stops itself once it is gone.
sigc::connection every(unsigned milliseconds, std::weak_ptr<QuitSheet> sheet, void (*tick)(QuitSheet&)) {
    return Glib::signal_timeout().connect(
        [sheet = std::move(sheet), tick] {
            // The lock keeps the sheet alive through the tick. Returning false, once it is gone,
            // removes the timer from the main loop.
            const auto held = sheet.lock();
            if (held)
                tick(*held);
            return held != nullptr;
        },
        milliseconds);
}

} // namespace

std::shared_ptr<QuitSheet> QuitSheet::make(Asking asItStandsNow) {
    return std::shared_ptr<QuitSheet>(new QuitSheet(std::move(asItStandsNow)));
}

QuitSheet::QuitSheet(Asking asItStandsNow)
    : asItStandsNow_(std::move(asItStandsNow)), header_(Gtk::Orientation::VERTICAL), list_(Gtk::Orientation::VERTICAL),
      quitKey_("", &SurfacePalette::paletteBadgeFill) {
    build();
    host_.setContent(root_);
    // The first call always builds the rows, since `question_` is still empty. The timers wait for
    // show(): inside a constructor weak_from_this() is empty, and a timer holding it would stop at
    // its first tick.
    reconsider();
}

QuitSheet::~QuitSheet() { keepCurrent(false); }

void QuitSheet::build() {
    buildHeader();
    list_.set_margin_top(whole(scaled(listInset)));
    list_.set_margin_bottom(whole(scaled(listInset)));
    list_.set_margin_start(whole(scaled(sideInset)));
    list_.set_margin_end(whole(scaled(sideInset)));
    SheetFoot::build(foot_, quitWord_, quitKey_, "Quit");
    refreshKeyLabels();
    root_.append(header_);
    root_.append(listRule_);
    root_.append(list_);
    root_.append(footRule_);
    root_.append(foot_);
}

void QuitSheet::buildHeader() {
    Surfaces::font(heading_, scaled(headingText));
    Surfaces::font(line_, scaled(lineText));
    Surfaces::ink(line_, Surfaces::label(1));
    for (Gtk::Label* label : {&heading_, &line_}) {
        label->set_xalign(0);
        label->set_wrap(true);
        label->set_margin_start(whole(scaled(sideInset)));
        label->set_margin_end(whole(scaled(sideInset)));
        header_.append(*label);
    }
    heading_.set_margin_top(whole(scaled(headerTop)));
    line_.set_margin_top(whole(scaled(lineTop)));
    line_.set_margin_bottom(whole(scaled(headerLineBottom)));
}

void QuitSheet::refreshKeyLabels() {
    const std::optional<Key> key = Keymap::standard()[Action::quit];
    // Without a key for quitting the badge is drawn with empty text.
    quitKey_.drawn = key ? KeyboardLabels::current().text(*key) : std::string();
    quitKey_.redraw();
}

void QuitSheet::show(Gtk::Window& over, Answer then) {
    // A window not laid out yet has no width to hold the sheet to.
    const std::optional<double> room = over.get_width() > 0 ? std::optional<double>(over.get_width()) : std::nullopt;
    // The width is settled before the height, because fittingHeight() measures the wrapped text at
    // `width_`.
    width_ = InterfaceSize::shared().scale().width(baseWidth, room);
    height_ = fittingHeight();
    host_.resize({width_, height_});
    keepCurrent(true);
    step();
    host_.begin(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window*) {
        const auto held = sheet.lock();
        // The caller may hold the sheet long after it ended, so the timers are stopped here and
        // not left to the destructor.
        if (held)
            held->keepCurrent(false);
        if (then)
            then(held && held->answer);
    });
}

void QuitSheet::reconsider() {
    QuitQuestion asked = asItStandsNow_();
    if (question_ && *question_ == asked)
        return;
    question_ = std::move(asked);
    heading_.set_text(question_->heading);
    line_.set_text(question_->line);
    showRows(*question_);
    ++rebuilds_;
    // The new rows may hold other working sessions, so the motion is decided afresh; the height is
    // measured last, with the new rows in place.
    step();
    resizeToFit();
}

void QuitSheet::showRows(const QuitQuestion& question) {
    // The views leave the box before listed_.clear() destroys them. `marks_` points into those
    // rows, so it has to be emptied along with them.
    for (const auto& view : listed_)
        list_.remove(*view);
    listed_.clear();
    marks_.clear();
    for (const QuitQuestion::Row& row : question.rows) {
        auto view = std::make_unique<QuitRow>(row);
        // The mark lives inside a row on the heap, so its address holds while `listed_` grows and
        // moves its pointers.
        marks_.push_back(&view->mark);
        listed_.push_back(std::move(view));
    }
    if (const auto remainder = question.remainder())
        listed_.push_back(moreView(*remainder));
    for (const auto& view : listed_)
        list_.append(*view);
    // Without rows the list and the rule above it both go, so the header is followed directly by
    // the foot's rule.
    list_.set_visible(!question.rows.empty());
    listRule_.set_visible(!question.rows.empty());
}

std::unique_ptr<Gtk::Widget> QuitSheet::moreView(const std::string& remainder) {
    auto words = std::make_unique<Gtk::Label>(remainder);
    Surfaces::font(*words, scaled(moreText));
    Surfaces::ink(*words, Surfaces::label(1));
    words->set_xalign(0);
    // Lines the words up with the titles above, which start after the mark.
    words->set_margin_start(whole(titleIndent()));
    words->set_size_request(-1, whole(scaled(rowHeight)));
    return words;
}

void QuitSheet::keepCurrent(bool on) {
    // Dropping the old timer first means that a second call with true never leaves two running.
    // Turning off stops the marks as well; turning on leaves them to step().
    beat_.disconnect();
    if (on)
        beat_ = every(beatMilliseconds, weak_from_this(), [](QuitSheet& sheet) { sheet.reconsider(); });
    else
        motion_.disconnect();
}

// Only while the sheet is shown, and never where the desktop turned animations off.
void QuitSheet::step() {
    // Stopped first in every case, so when no session is working any more, or the sheet is not
    // shown, the marks stay still.
    motion_.disconnect();
    const bool working = question_ && std::ranges::any_of(question_->rows, [](const QuitQuestion::Row& row) {
                             return row.state == SessionState::working;
                         });
    if (!SessionMotion::runs(working, beat_.connected(), SessionIDCopyView::animationsOff()))
        return;
    motion_ = every(SessionStateMark::beatMilliseconds, weak_from_this(), [](QuitSheet& sheet) {
        // Reads `marks_` at each tick and keeps no copy, so a rebuild between two ticks leaves no
        // stale pointer behind.
        for (SessionStateMark* mark : sheet.marks_)
            mark->step();
    });
}

void QuitSheet::resizeToFit() {
    // Before the sheet is up there is nothing to resize; show() measures it then.
    if (!host_.isUp())
        return;
    const double natural = fittingHeight();
    if (std::abs(natural - height_) <= heightTolerance)
        return;
    height_ = natural;
    host_.resize({width_, height_});
}

// The content's height at the sheet's width, apart from the size the host holds it to.
double QuitSheet::fittingHeight() {
    // A size request is a lower bound for measuring: with 300 still requested, content that needs
    // 220 would measure 300, and the sheet could grow but never shrink.
    root_.set_size_request(-1, -1);
    int minimum = 0, natural = 0, ignored = 0;
    // The width is rounded up to whole pixels, 419.5 to 420, and both baselines are dropped into
    // the same variable.
    root_.measure(Gtk::Orientation::VERTICAL, static_cast<int>(std::ceil(width_)), minimum, natural, ignored, ignored);
    return natural;
}

} // namespace lumvane
