#include "Lumvane/Windows/MainWindow.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/button.h>
#include <gtkmm/editable.h>
#include <gtkmm/settings.h>

#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/WorkspaceNameView.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/Pressable.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Lumvane/Windows/WindowBackdrop.h"

namespace lumvane {

namespace {

// Room between the menu button and the column's edge, or the window buttons.
constexpr double menuGap = 8;


// The list reads the model through these; each answers a neutral value for a session it lacks.
SessionSidebar::Inputs listInputs(AppModel& model) {
    const auto session = [&model](const Uuid& id) -> AppModel::SessionPointer {
        for (const auto& each : model.sessions())
            if (each->session.id == id)
                return each;
        return nullptr;
    };
    SessionSidebar::Inputs inputs;
    inputs.lastByteAt = [session](const Uuid& id) {
        const auto found = session(id);
        return found ? found->lastByteAt() : std::nullopt;
    };
    inputs.edgeOf = [&model](const Uuid& id) -> std::optional<WaitingNotice::Edge> {
        const auto reading = model.activity().reading(id);
        const auto* waiting = reading ? std::get_if<StatusRecords::Reading::Waiting>(&reading->value) : nullptr;
        return waiting ? WaitingNotice::edge(waiting->attention) : std::nullopt;
    };
    inputs.statesOfSessions = [&model](bool beat) { return model.states(beat); };
    inputs.readTitles = [&model] {
        for (const auto& each : model.sessions())
            each->readTitle();
    };
    return inputs;
}

Size optimal(TerminalView& view, int columns, int rows) {
    view.resize(columns, rows);
    const TerminalView::Size size = view.optimalSize();
    return {static_cast<double>(size.width), static_cast<double>(size.height)};
}

// What takes its own presses under the band over the list: the controls of the list's header row
// and the divider, whose grip reaches into the gap before the first card.
bool isAControlOfTheList(const Gtk::Widget& view) {
    return dynamic_cast<const WorkspaceNameView*>(&view) != nullptr || dynamic_cast<const Gtk::Button*>(&view) != nullptr ||
           dynamic_cast<const Gtk::Editable*>(&view) != nullptr || dynamic_cast<const MainSplit::Divider*>(&view) != nullptr;
}

// Whether a view beneath the band takes a press there itself instead of letting it move the window:
// a pane's card takes presses and drops on its strip, the joined view's margin and gutters do not;
// of the list's header row only the workspace name does.
bool takesPresses(const Gtk::Widget& view, const Gtk::Widget& content, double x, double y) {
    if (const auto* joined = dynamic_cast<const JoinedPaneView*>(&view)) {
        double inX = 0, inY = 0;
        return gtk_widget_translate_coordinates(const_cast<GtkWidget*>(content.gobj()), const_cast<GtkWidget*>(joined->gobj()), x,
                                                y, &inX, &inY) &&
               joined->paneAt(inX, inY).has_value();
    }
    return isAControlOfTheList(view) || dynamic_cast<const Pressable*>(&view) != nullptr ||
           dynamic_cast<const TerminalView*>(&view) != nullptr;
}

} // namespace

MainWindow::HeaderBand::HeaderBand(Gtk::Widget& content)
    : Glib::ObjectBase("LumvaneHeaderBand"), content_(content) {}

bool MainWindow::HeaderBand::contains_vfunc(double x, double y) const {
    if (y < 0 || y >= headerBand)
        return false;
    const BlankHeader::List list = listStands ? listStands() : BlankHeader::List::hidden();
    const bool blank = BlankHeader::contains(x, list);
    // The floating list's own ground takes nothing in the band, and its name is asked first.
    if (blank && std::holds_alternative<BlankHeader::List::Floating>(list.value))
        return true;
    for (const Gtk::Widget* view = content_.pick(x, y); view != nullptr; view = view->get_parent()) {
        if (blank ? isAControlOfTheList(*view) : takesPresses(*view, content_, x, y))
            return false;
        if (view == &content_)
            break;
    }
    return true;
}

MainWindow::Sizes MainWindow::measure(AppModel& model) {
    // A view made the way every session's is, in the same font, used only to measure.
    const auto view = TimestampedTerminalView::lumvane();
    view->setFont(model.settings().settings().textSize, model.drawnFamily());
    return {optimal(*view, largeColumns, largeRows), optimal(*view, smallColumns, smallRows)};
}

std::unique_ptr<MainWindow> MainWindow::make(AppModel& model, const std::shared_ptr<TerminalSession>& session,
                                             MenuBar& menuBar, const std::string& framesPath) {
    std::unique_ptr<MainWindow> window(new MainWindow(model, measure(model), menuBar, framesPath));
    if (session)
        window->split_.show(session, model.list());
    else
        window->split_.showNothing(model.list(), model.selection());
    return window;
}

MainWindow::MainWindow(AppModel& model, Sizes sizes, MenuBar& menuBar, const std::string& framesPath)
    : model_(model), sizes_(sizes), frames_(framesPath), menus_(menuBar), sidebar_(listInputs(model), menus_),
      pane_(Keymap::standard(), false),
      split_(pane_, sizes.small.width + margin), backdrop_(WindowBackdrop::install(*this, split_, false)),
      band_(backdrop_.content()), fullScreen_(*this, {&band_, &backdrop_.buttons(), &bandStart_, &bandEnd_}),
      list_(*this, [this] { showTheList(); }) {
    set_hide_on_close(true);
    // Never framed with the solid border (the rule comes with the full-screen presentation).
    add_css_class("lumvane-main-window");
    installTerminalKeyFilter(*this);
    split_.set_hexpand(true);
    split_.set_vexpand(true);
    auto& overlay = backdrop_.overlay();
    overlay.addBelow(band_, backdrop_.buttons());
    for (Gtk::WindowControls* controls : {&bandStart_, &bandEnd_}) {
        WindowBackdrop::compact(*controls);
        overlay.add(*controls);
        controls->property_empty().signal_changed().connect([this] { theBandFollowsTheList(); });
    }
    overlay.onLayout = [this](double width, double height) { layOutTheBand(width, height); };
    split_.floats(overlay, &sidebar_);
    split_.columnMoved = [&overlay] { overlay.queue_allocate(); };
    split_.floatView().topInset = headerBand;
    band_.listStands = [this] { return listStands(); };
    backdrop_.titleBand = headerBand;
    installTheList();
    installTheModel();
    set_size_request(static_cast<int>(sizes.small.width + margin),
                     static_cast<int>(sizes.small.height + margin + headerBand));
    restoreTheFrame();
    // The controls rebuild themselves for a new decoration layout before this reads their sizes.
    decorationLayout_ = Gtk::Settings::get_default()->property_gtk_decoration_layout().signal_changed().connect(
        [this] { theBandFollowsTheList(); });
    property_fullscreened().signal_changed().connect([this] { theBandFollowsTheList(); });
    backdrop_.controlsMoved = [this] { theBandFollowsTheList(); };
    InterfaceSize::shared().paint(*this, [](MainWindow& window) { window.theBandFollowsTheList(); });
    property_default_width().signal_changed().connect([this] { frameChanged(); });
    property_default_height().signal_changed().connect([this] { frameChanged(); });
    property_maximized().signal_changed().connect([this] { frameChanged(); });
    signal_close_request().connect(
        [this] {
            keepTheFrame();
            return false;
        },
        false);
}

MainWindow::~MainWindow() {
    frameSettling_.disconnect();
    decorationLayout_.disconnect();
    // A window GTK has already destroyed has dropped its backdrop with its child.
    if (auto* backdrop = WindowBackdrop::of(this))
        backdrop->controlsMoved = nullptr;
    model_.onTitle = nullptr;
    model_.onListMoved = nullptr;
    model_.onWaiting = nullptr;
    model_.onTextSize = nullptr;
    model_.onFirstByte = nullptr;
}

// The list and the split show what the model holds: the list's column is the split's.
void MainWindow::installTheList() {
    sidebar_.show(model_.workspaceStore().list());
    sidebar_.show(model_.list());
    sidebar_.setHome(*this);
    sidebar_.setHeaderBand(headerBand);
    sidebar_.theHeaderFollowsTheLights(true);
    split_.setColumn(sidebar_.widget());
    // The ages run while the column shows: from the start when it does, then as the split shows
    // and hides it.
    split_.ageUpdates = [this](bool run) { run ? sidebar_.startAgeUpdates() : sidebar_.stopAgeUpdates(); };
    split_.ageUpdates(!split_.isCollapsed());
    split_.listRelabels = [this] { sidebar_.refreshKeyLabels(); };
    sidebar_.theWindowsVisibilityMoved();
    split_.listShows = [this](const SessionList& list, const std::optional<SidebarSelection>& selection) {
        sidebar_.show(list);
        sidebar_.selected = selection;
        if (sidebar_.isLoaded())
            sidebar_.showSelection();
    };
    menus_.attach(pane_, ContextMenu::Surface::pane);
    // A chosen line shows its session until the application's own choice is installed over it.
    sidebar_.onChoose = [this](const Uuid& id) {
        if (const auto session = model_.select(id))
            split_.show(session, model_.list());
    };
}

// The split reads the model through these, and the model's events show the list again; a flood of
// titles shows it once per frame.
void MainWindow::installTheModel() {
    split_.sessionsForTree = [this] { return model_.sessions(); };
    split_.joinedRows = [this] { return model_.joined(); };
    split_.framesForTree = [this](const Uuid& tree) -> std::optional<PaneFrames> {
        const auto& frames = model_.mainPaneFrames();
        const auto found = frames.find(tree);
        return found == frames.end() ? std::nullopt : std::optional(found->second);
    };
    split_.setOnJoinedSettled([this](Size room) { model_.settleJoined(room, model_.detachedPanes()); });
    model_.onTitle = [this] { list_.request(); };
    model_.onListMoved = [this] { list_.request(); };
    model_.onWaiting = [this] {
        list_.request();
        sidebar_.refreshStates(false);
    };
    // The toggles show and hide the list until the application's own command is installed over it.
    split_.setOnToggleSidebar([this] { split_.toggleSessionList(); });
    // A new text size moves every glyph: a find's results and the panes' editing are stale.
    model_.onTextSize = [this] {
        split_.endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
        JoinedPaneView* joined = pane_.joined();
        if (joined == nullptr)
            return;
        if (joined->hasTerminalFind())
            joined->terminalFind().invalidate(TerminalFind::Status::layout);
        joined->invalidateHost(AdjustmentFocus::End::windowResize);
        joined->refreshButtons();
    };
    // A new session's age shows from its first byte, not from the next tick of the ages.
    model_.onFirstByte = [this] { sidebar_.refreshAges(); };
}

void MainWindow::showTheList() { split_.show(model_.list(), model_.selection()); }

void MainWindow::restoreTheFrame() {
    const auto kept = frames_.frame(frameName);
    if (!kept) {
        set_default_size(static_cast<int>(sizes_.large.width + margin),
                         static_cast<int>(sizes_.large.height + margin + headerBand));
        return;
    }
    set_default_size(static_cast<int>(kept->width), static_cast<int>(kept->height));
    if (kept->maximized)
        maximize();
}

// A size is kept once it settles; a maximised window keeps the size it goes back to.
void MainWindow::frameChanged() {
    frameSettling_.disconnect();
    const WeakWidget<MainWindow> weak(*this);
    frameSettling_ = Glib::signal_timeout().connect(
        [weak] {
            if (auto* window = weak.get())
                window->keepTheFrame();
            return false;
        },
        frameQuietMilliseconds);
}

void MainWindow::keepTheFrame() {
    frameSettling_.disconnect();
    int width = 0, height = 0;
    get_default_size(width, height);
    static_cast<void>(frames_.remember(frameName, {static_cast<double>(width), static_cast<double>(height), is_maximized()}));
}

void MainWindow::showMainMenu(Gtk::MenuButton& button) {
    menu_ = &button;
    backdrop_.overlay().add(button);
    theBandFollowsTheList();
}

void MainWindow::renewButtons() {
    backdrop_.renewButtons();
    for (Gtk::WindowControls* controls : {&bandStart_, &bandEnd_})
        WindowBackdrop::renew(*controls);
}

// While the list is hidden (the column collapsed, nothing floating) the pane side's band holds the
// window's leading controls where the desktop's layout puts them and the menu button before the
// trailing ones; while it shows, the leading ones ride on the list's header. The trailing ones are
// at the band's right end either way. GTK's own decision to frame the window itself decides whether
// the controls are ours to draw.
bool MainWindow::controlsOnTheBand() const { return !backdrop_.buttonsWanted() && fullScreen_.setAside().empty(); }

void MainWindow::theBandFollowsTheList() {
    const bool drawn = fullScreen_.setAside().empty() && WindowBackdrop::framesItself(*this);
    const auto show = [](Gtk::WindowControls& controls, bool shown) {
        shown = shown && !controls.get_empty();
        if (controls.get_visible() != shown)
            controls.set_visible(shown);
    };
    show(bandStart_, drawn && controlsOnTheBand());
    show(bandEnd_, drawn);
    const BandPlaces places = bandPlaces();
    pane_.setTitleBarRoom(places.leading, places.trailing);
    backdrop_.overlay().queue_allocate();
}

// The leading controls take the place where the first strip's title would begin, after the sidebar
// toggle, and the title moves after them; the trailing ones end as far in from the card's edge as
// the split buttons do, and the menu button stands before them while it is on the band. All are
// centred on the toggle, on the strips' text line. Nothing is on the band in full screen.
MainWindow::BandPlaces MainWindow::bandPlaces() {
    if (!fullScreen_.setAside().empty())
        return {};
    JoinedPaneView* joined = pane_.joined();
    Gtk::Widget& toggle = joined != nullptr && joined->get_visible() ? joined->toggle() : pane_.toggle();
    double left = 0, top = 0, toggleX = 0, toggleY = 0;
    static_cast<void>(pane_.translate_coordinates(backdrop_.overlay(), 0, 0, left, top));
    static_cast<void>(toggle.translate_coordinates(backdrop_.overlay(), 0, 0, toggleX, toggleY));
    const double side = scaled(SidebarButton::sideAt100);
    const double line = toggleY + side / 2;
    const double cardRight = left + pane_.get_width() - PaneContainer::inset;
    const auto at = [line](double x, Size size) { return Rect{x, std::round(line - size.height / 2), size.width, size.height}; };
    BandPlaces places;
    const Size start = bandStart_.get_visible() ? ManualLayout::fitting(bandStart_) : Size{};
    places.start = at(toggleX + side + scaled(10), start);
    places.leading = start.width > 0 ? start.width + scaled(10) : 0;
    const Size end = bandEnd_.get_visible() ? ManualLayout::fitting(bandEnd_) : Size{};
    places.end = at(cardRight - scaled(12) - end.width, end);
    double trailingEdge = end.width > 0 ? places.end.minX() - menuGap : places.end.maxX();
    if (menu_ != nullptr && controlsOnTheBand()) {
        const Size menu = ManualLayout::fitting(*menu_);
        places.menu = at(trailingEdge - menu.width, menu);
        trailingEdge = places.menu.minX();
    }
    places.trailing = trailingEdge < cardRight - scaled(12) ? cardRight - trailingEdge : 0;
    return places;
}

// The right edge of the list's header row: the floating panel's while the list floats over the
// panes, else the column's, as far as it has slid in.
double MainWindow::listsRightEdge() {
    SidebarFloatHost& floating = split_.floatHost();
    return floating.isIn() ? floating.frame().maxX() : split_.shownWidth() + backdrop_.buttonsOffset;
}

// The floating list by its panel's edge; the column by its own right edge, as far as it has slid
// in, and the first pane card by the joined view's left edge, or the single card's.
BlankHeader::List MainWindow::listStands() {
    const SidebarFloatHost& floating = split_.floatHost();
    if (floating.isIn())
        return BlankHeader::List::floating(floating.frame().maxX());
    if (split_.isCollapsed())
        return BlankHeader::List::hidden();
    const JoinedPaneView* joined = pane_.joined();
    Gtk::Widget& card = joined != nullptr && joined->get_visible() ? static_cast<Gtk::Widget&>(*pane_.joined())
                                                                    : static_cast<Gtk::Widget&>(pane_.card());
    graphene_point_t at = GRAPHENE_POINT_INIT(0, 0), inWindow;
    const double cardEdge =
        gtk_widget_compute_point(card.gobj(), backdrop_.content().gobj(), &at, &inWindow) ? inWindow.x : 0;
    return BlankHeader::List::pinned(split_.shownWidth() + backdrop_.buttonsOffset, cardEdge);
}

// The band lies under the window buttons; over the list the menu button stands at the other end of
// the list's header row, clear of the workspace name, and goes with the buttons; in full screen it
// is still there for its key while the title bar is set aside.
void MainWindow::layOutTheBand(double width, double) {
    auto& buttons = backdrop_.buttons();
    const Size size = ManualLayout::fitting(buttons);
    const Rect home{WindowBackdrop::buttonsLeading + backdrop_.buttonsOffset, WindowBackdrop::buttonsTop, size.width,
                    size.height};
    ManualLayout::place(buttons, home);
    ManualLayout::place(band_, {0, 0, width, headerBand});
    const bool onTheBand = controlsOnTheBand();
    const BandPlaces places = bandPlaces();
    ManualLayout::place(bandStart_, places.start);
    ManualLayout::place(bandEnd_, places.end);
    if (menu_ == nullptr)
        return;
    const bool fullScreen = !fullScreen_.setAside().empty();
    if (onTheBand) {
        ManualLayout::place(*menu_, places.menu);
    } else {
        const bool shown = buttons.get_visible() && !fullScreen;
        const Size menu = ManualLayout::fitting(*menu_);
        const double edge = listsRightEdge();
        const double x = std::max(edge - menuGap - menu.width, shown ? home.maxX() + menuGap : WindowBackdrop::buttonsLeading);
        const double top = shown ? WindowBackdrop::buttonsTop + (size.height - menu.height) / 2 : WindowBackdrop::buttonsTop;
        ManualLayout::place(*menu_, {x, top, menu.width, menu.height});
    }
    menu_->set_opacity(fullScreen ? 0 : 1);
    menu_->set_can_target(!fullScreen);
}

} // namespace lumvane
