/*
 * Draws a session list as a scrolling column of foldable groups and keeps it current. A new list
 * enters through show, which refills the standing views when the list's shape is unchanged and
 * otherwise runs build, which reuses views by line id and group key. drawn_ points at row views
 * that rowViews_ owns, so the two are emptied and filled together. closure_ says how far a group
 * is shut: group sets the end state, and carryMovement puts back a fold still in motion. Geometry
 * is a separate step: place sets the content height and queues an allocation, and the column's
 * layout callback then runs placeAt. Until widget or lift loads the view, the show methods just
 * store what they are given.
 */
#include "Lumvane/Sidebar/SessionSidebar.h"

#include <algorithm>
#include <utility>

#include <gtkmm/adjustment.h>
#include <gtkmm/binlayout.h>
#include <gtkmm/viewport.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Sidebar/SidebarHeaderBlurView.h"
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"
#include "Lumvane/Sidebar/SidebarPlacement.h"
#include "Lumvane/Sidebar/TextRuler.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/SessionList/EmptySidebar.h"

namespace lumvane {

namespace {

// The controller's own view: whatever it holds fills it.
class SidebarHolder : public Gtk::Widget {
public:
    SidebarHolder() : Glib::ObjectBase("LumvaneSidebarHolder") { set_layout_manager(Gtk::BinLayout::create()); }
    // GTK expects a widget to have no children left when it is finalized. The first child is asked
    // for anew each turn because unparent changes the list being walked.
    ~SidebarHolder() override {
        while (Gtk::Widget* child = get_first_child())
            child->unparent();
    }
};

// The prefix keeps a joined line and a single session apart even if their UUIDs were equal.
// Whatever is not Joined is read as Session; std::get would throw on a third alternative.
std::string idText(const SessionList::Line::ID& id) {
    if (const auto* joined = std::get_if<SessionList::Line::ID::Joined>(&id.value))
        return "joined(" + joined->id.uuidString() + ")";
    return "session(" + std::get<SessionList::Line::ID::Session>(id.value).id.uuidString() + ")";
}

// A single session A gives "session(A):A", a joined line J of A and B gives "joined(J):A,B". Order
// counts, so two sessions changing places inside a joined line change the text, and with it the
// shape.
std::string lineText(const SessionList::Line& line) {
    std::string text = idText(line.id());
    // Room for 36 characters of UUID text and one separator per row: two rows reserve 74 more. It
    // only spares reallocations; the text is the same without it.
    text.reserve(text.size() + 37 * line.rows.size());
    for (std::size_t index = 0; index < line.rows.size(); ++index) {
        text += index == 0 ? ':' : ',';
        text += line.rows[index].id.uuidString();
    }
    return text;
}

std::vector<Uuid> sessionsOf(const SessionList::Line& line) {
    std::vector<Uuid> ids;
    for (const auto& row : line.rows)
        ids.push_back(row.id);
    return ids;
}

} // namespace

std::optional<SessionSidebar::MeasuredRail> SessionSidebar::measuredRail_;
std::optional<SessionSidebar::MeasuredNames> SessionSidebar::measuredNames_;

HeaderEdge SessionSidebar::headerEdge() {
    // Chosen at the first call and then kept for the life of the process, so all sidebars share
    // one answer.
    static const HeaderEdge edge = chooseHeaderEdge(SidebarHeaderBlurView::isAvailable, std::nullopt);
    return edge;
}

// The fingerprint show compares to decide between refill and build. It holds the workspace first,
// then one entry per group with its id, title, icon, colour and lines. Of a row only the id
// enters, so a change to anything else in a row goes through refill. Whatever a header or the
// order of views depends on has to be part of it, or the change would not reach the screen.
std::vector<std::vector<std::string>> SessionSidebar::shape(const SessionList& list) {
    std::vector<std::vector<std::string>> shape{{list.workspace ? list.workspace->uuidString() : ""}};
    for (const auto& group : list.groups) {
        std::vector<std::string> entry{group.id.uuidString(), group.title, std::string(rawValue(group.icon)),
                                       std::string(rawValue(group.colour))};
        for (const auto& line : group.lines)
            entry.push_back(lineText(line));
        shape.push_back(std::move(entry));
    }
    return shape;
}

bool SessionSidebar::same(const std::vector<Gtk::Widget*>& a, const std::vector<Gtk::Widget*>& b) { return a == b; }

// A widget must have no parent when set_parent is called, so the old one is left first. A
// container that already has a layout manager keeps it.
void SessionSidebar::fill(Gtk::Widget& container, Gtk::Widget& view) {
    if (view.get_parent() != nullptr)
        view.unparent();
    if (!container.get_layout_manager())
        container.set_layout_manager(Gtk::BinLayout::create());
    view.set_hexpand(true);
    view.set_vexpand(true);
    view.set_parent(container);
}

// The measurement is static, shared by all sidebars, and taken again only when the scale differs
// from the one it was made at.
TrailingRail SessionSidebar::rail() {
    const InterfaceScale at = scaleNow();
    if (!measuredRail_ || measuredRail_->scale != at) {
        // The escape takes exactly four hex digits, so the text is the sign U+2318 followed by the
        // digit 0. Its width is measured in the scaled font, while the 8 below stays the same at
        // every scale.
        const double lane = TextRuler::shared().width("\u23180", Surfaces::systemFont(at.scaled(11)), true);
        measuredRail_ = MeasuredRail{at, TrailingRail{8, lane, at.scaled(6)}};
    }
    return measuredRail_->rail;
}

// Cached like rail, with the scale as the key. The three widths are measured together, so they
// always belong to the same scale.
SessionSidebar::NameMeasures SessionSidebar::nameMeasures() {
    const InterfaceScale at = scaleNow();
    if (!measuredNames_ || measuredNames_->scale != at) {
        auto& ruler = TextRuler::shared();
        const NameMeasures measures{
            ruler.averageCharacter(Surfaces::systemFont(at.scaled(13))),
            ruler.averageCharacter(Surfaces::systemFont(at.scaled(11), Pango::Weight::SEMIBOLD)),
            ruler.width("999d", Surfaces::systemFont(at.scaled(11)))};
        measuredNames_ = MeasuredNames{at, measures};
    }
    return measuredNames_->measures;
}

// collapsed_ is read out of memory_, so memory_ has to be declared before it in the class: members
// are initialised in the order of declaration, whatever the order written here.
SessionSidebar::SessionSidebar(Inputs inputs, ContextMenus& menus, std::string collapsedPath, const Keymap& keymap)
    : inputs_(std::move(inputs)), menus_(menus), keymap_(keymap), builtAt_(scaleNow()),
      workspaces_(Workspace(Uuid::random(), "", {})), memory_(std::move(collapsedPath)), collapsed_(memory_.shut()),
      column_(std::make_unique<SidebarColumnView>()), view_(std::make_unique<SidebarHolder>()) {}

// Headers and bodies belong to drawn_, not to the column. Taking them off first means the column
// is not finalized with children, whichever member is destroyed first.
SessionSidebar::~SessionSidebar() { clearTheColumn(); }

Gtk::Widget& SessionSidebar::widget() {
    if (!loaded_)
        loadView();
    return *view_;
}

void SessionSidebar::loadView() {
    // Set before the rest, since show(workspaces_) further down returns at once while this is
    // false.
    loaded_ = true;
    scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroll_.set_has_frame(false);
    takeTheColumn();
    scroll_.get_vadjustment()->signal_value_changed().connect([this] { theScrollMoved(); });

    lane_.addBelow(scroll_, lane_.dropBorder());
    lane_.setFadesUnderTheBand(headerEdge() == HeaderEdge::fade);
    landing_.install();
    menus_.attach(lane_, ContextMenu::Surface::sidebarGround);

    // The callbacks given to dots_ look up this object's own members at each call, so an owner may
    // set or replace them after the view is loaded. One that is not set refuses the drop.
    dots_.wouldTakeDrop = [this](const SidebarDrop& drop) { return wouldTakeDrop && wouldTakeDrop(drop); };
    dots_.takeTheDrop = [this](const SidebarDrop& drop) { return takeTheDrop && takeTheDrop(drop); };
    dots_.goTo = [this](const Uuid& workspace) {
        if (goToWorkspace)
            goToWorkspace(workspace);
    };
    dots_.theMenu = [this] { return name_.theMenu(); };
    // This copies the callback as it is now, so it has to follow the assignment to dots_.goTo.
    name_.goTo = dots_.goTo;
    name_.keymap = &keymap_;
    name_.addRows = [this](Gtk::PopoverMenu& menu) { menus_.addRows(menu); };

    // set_parent appends, so lane_ becomes the first sibling and the dots and the name come after
    // it, which is also the order in which GTK draws siblings by default.
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&lane_, &dots_, &name_})
        part->set_parent(ground_);
    ground_.onLayout = [this](double width, double height) { layOutTheGround(width, height); };
    keyboard_.install();

    fill(*view_, ground_);
    // The true asks to be called after the default handler, when the view has been mapped.
    view_->signal_map().connect([this] { theWindowsVisibilityMoved(); }, true);
    // Lists handed over before loading were only stored; this call and the build after it bring
    // them to the screen.
    show(workspaces_);
    build();
    InterfaceSize::shared().paint(*view_, [this](Gtk::Widget&) { scaleChanged(); });
}

// With the lights in the window, the smaller of headerRow and the given band counts. Otherwise it
// is headerRow, less 3 while the ground stands in a container other than its own view. The result
// therefore depends on the ground's parent, which is why lift and lower ask for a new layout.
double SessionSidebar::headerInset() const {
    if (lightsStandInTheWindow_)
        return std::min(headerRow, headerBand_);
    const double inset = ground_.get_parent() == view_.get() ? 0 : 3;
    return std::max(headerRow - inset, 0.0);
}

// Zero when the workspaces are not drawn, which gives the lane the whole height below the header.
double SessionSidebar::footHeight() const { return workspaces_.isDrawn() ? builtAt_.scaled(38) : 0; }

// Only the 6 follows the interface scale. Where it stays 6, the result is 90 with the lights in
// the window and 7 without.
double SessionSidebar::nameLeading() const { return (lightsStandInTheWindow_ ? 96 : 13) - builtAt_.scaled(6); }

// The lane takes what the header inset and the foot leave: a height of 600 with a top of 40 and a
// foot of 38 gives it 522. In a window too short for both it gets 0, not a negative height.
void SessionSidebar::layOutTheGround(double width, double height) {
    const double foot = footHeight();
    const double top = headerInset();
    ManualLayout::place(lane_, {0, top, width, std::max(height - foot - top, 0.0)});
    ManualLayout::place(dots_, {0, height - foot, width, foot});
    const Size name = ManualLayout::fitting(name_);
    const double leading = nameLeading();
    // The name is centred on y 25.75, so a height of 20 puts its top at 15.75. Its width ends 13
    // before the trailing edge: 240 wide with a leading of 7 allows at most 220. The inner max
    // keeps the upper limit from falling below 0, since std::clamp is undefined when the limits
    // are crossed.
    ManualLayout::place(name_, {leading, 25.75 - name.height / 2, std::clamp(name.width, 0.0, std::max(width - 13 - leading, 0.0)),
                                name.height});
}

// Before loading there is nothing to allocate; the first layout reads the values as they stand by
// then.
void SessionSidebar::theListKeepsTheHeader() {
    if (loaded_)
        ground_.queue_allocate();
}

void SessionSidebar::theHeaderFollowsTheLights(bool lightsStandInTheWindow) {
    lightsStandInTheWindow_ = lightsStandInTheWindow;
    theListKeepsTheHeader();
}

void SessionSidebar::setHeaderBand(double height) {
    headerBand_ = std::max(height, 0.0);
    theListKeepsTheHeader();
}

// Loading comes first because loadView puts the ground into view_; done later, it would take the
// ground back out of the container. Lifting again into the same container changes nothing.
void SessionSidebar::lift(Gtk::Widget& container) {
    widget();
    if (ground_.get_parent() == &container)
        return;
    fill(container, ground_);
    theListKeepsTheHeader();
}

void SessionSidebar::lower() {
    if (!loaded_ || ground_.get_parent() == view_.get())
        return;
    fill(*view_, ground_);
    theListKeepsTheHeader();
}

void SessionSidebar::show(const SessionList& list) {
    auto newShape = shape(list);
    const bool same = !list.isEmpty() && newShape == shownShape_;
    shown_ = list;
    shownShape_ = std::move(newShape);
    if (!loaded_)
        return;
    if (same)
        refill();
    else
        build();
}

// The allocation is needed since the foot's height depends on whether the workspaces are drawn,
// and the name's frame on its title.
void SessionSidebar::show(const WorkspaceList& workspaces) {
    workspaces_ = workspaces;
    if (!loaded_)
        return;
    dots_.show(workspaces_);
    name_.workspaces = workspaces_;
    name_.setTitle(workspaces_.displayTitle(workspaces_.currentID()).value_or(""));
    ground_.queue_allocate();
}

// refill renews the chords of the session rows. Headers and new-session lines carry labels of
// their own, so they are told separately; the cast passes over all other lines.
void SessionSidebar::refreshKeyLabels() {
    if (!loaded_)
        return;
    refill();
    for (auto& drawn : drawn_) {
        drawn.header->refreshKeyLabels();
        for (Gtk::Widget* line : drawn.lines)
            if (auto* newSession = dynamic_cast<SidebarNewSessionLine*>(line))
                newSession->refreshKeyLabels();
    }
}

// Kept as well as passed on, because makeHeader gives the value to headers made later.
void SessionSidebar::teachTheChord(bool teaching) {
    teachingTheChord_ = teaching;
    for (auto& drawn : drawn_)
        drawn.header->setTeachesTheChord(teaching);
}

// Emptying the column and drawn_ before build leaves it nothing to reuse: no old group is found,
// and the row views no longer descend from the column. Every view is thus made at the new scale. A
// notice that leaves the scale as it was returns early and keeps the views.
void SessionSidebar::scaleChanged() {
    if (scaleNow() == builtAt_)
        return;
    builtAt_ = scaleNow();
    ground_.queue_allocate();
    clearTheColumn();
    drawn_.clear();
    build();
    refreshAges();
}

// 0 is open and 1 is shut, with values between them while a fold moves. A key not known counts as
// open.
double SessionSidebar::closure(const std::string& key) const {
    const auto found = closure_.find(key);
    return found == closure_.end() ? 0 : found->second;
}

const SidebarNothingView* SessionSidebar::nothing() const {
    if (drawn_.size() != 1 || drawn_.front().project)
        return nullptr;
    return dynamic_cast<const SidebarNothingView*>(drawn_.front().standIn.get());
}

// Keys are project UUIDs as text, except in the empty list, where the key is a title; a key that
// does not parse has no fold and so is never shut. The fold carries the shown workspace, so the
// answer holds for that workspace.
std::optional<ShutGroups::Fold> SessionSidebar::foldOf(const std::string& key) const {
    const auto project = Uuid::parse(key);
    if (!project)
        return std::nullopt;
    return ShutGroups::Fold(*project, shown_.workspace);
}

bool SessionSidebar::isShut(const std::string& key) const {
    const auto fold = foldOf(key);
    return fold && collapsed_.contains(*fold);
}

// Folds whose group can no longer shut (its project lost its last session) are forgotten; those of
// the shown workspace are the groups this build reopens.
std::set<std::string> SessionSidebar::forgetFoldsThatCannotShut() {
    // The old set is compared before it is replaced, since the reopened groups are the difference
    // between the two. Folds of other workspaces may be dropped here too, but are not reported.
    const ShutGroups::Folds still = ShutGroups::stillShut(collapsed_, shown_.foldable);
    std::set<std::string> reopened;
    for (const auto& fold : collapsed_)
        if (!still.contains(fold) && fold.workspace == shown_.workspace)
            reopened.insert(fold.project.uuidString());
    collapsed_ = still;
    // A failed write stays owed and is made again by the next change.
    (void)memory_.remember(collapsed_);
    return reopened;
}

void SessionSidebar::clearTheColumn() {
    while (Gtk::Widget* child = column_->get_first_child())
        child->unparent();
}

// What a build keeps of the last one: the row view of every line that remains, and the body of
// every group that remains, with its header while that still says the same, so that views which
// stay are neither made again nor moved.
void SessionSidebar::build() {
    // Only rows still inside the column are kept; the others are destroyed when rowViews_ is
    // cleared.
    Reusable reusable;
    for (auto& [id, view] : rowViews_)
        if (view->is_ancestor(*column_))
            reusable.rows.emplace(id, std::move(view));
    rowViews_.clear();
    for (auto& drawn : drawn_)
        reusable.groups.emplace(drawn.key, std::move(drawn));
    drawn_.clear();

    // This has to come before the groups are made, because group reads isShut to set their
    // closure.
    const std::set<std::string> reopened = forgetFoldsThatCannotShut();
    // Closures are carried over only within one workspace. On a change of workspace the running
    // movement stops and the new groups begin at their end states.
    SidebarFoldMovement::Closure previous;
    if (closureWorkspace_ == shown_.workspace)
        previous = closure_;
    else
        folding_.stop();
    closure_.clear();
    closureWorkspace_ = shown_.workspace;

    if (shown_.isEmpty()) {
        const EmptySidebar words(Keymap::standard());
        auto nothing = std::make_unique<SidebarNothingView>(words.words);
        menus_.attach(*nothing, ContextMenu::Surface::sidebarGround);
        // The plain pointer is taken beforehand: the call below also moves the owner, and C++ does
        // not fix the order in which arguments are evaluated.
        Gtk::Widget* shownWords = nothing.get();
        drawn_.push_back(group(words.title, words.title, std::nullopt, Project::Icon::folder, Project::Colour::graphite,
                               {shownWords}, {}, std::move(nothing), nullptr));
        letGo(reusable);
        describe();
        carryMovement(previous, reopened);
        place();
        return;
    }
    for (const auto& shownGroup : shown_.groups) {
        const std::string key = shownGroup.id.uuidString();
        // extract takes the entry out of the map but keeps it alive, so group can move out the
        // parts it reuses.
        auto kept = reusable.groups.extract(key);
        DrawnGroup* old = kept ? &kept.mapped() : nullptr;
        std::vector<SidebarRowView*> rows;
        std::vector<Gtk::Widget*> lines;
        for (const auto& line : shownGroup.lines) {
            rows.push_back(&row(line, reusable.rows));
            lines.push_back(rows.back());
        }
        std::unique_ptr<Gtk::Widget> standIn;
        if (lines.empty()) {
            standIn = old && old->standIn ? std::move(old->standIn) : newSessionLine(shownGroup.id);
            lines.push_back(standIn.get());
        }
        drawn_.push_back(group(shownGroup.title, key, shownGroup.id, shownGroup.icon, shownGroup.colour, std::move(lines),
                               std::move(rows), std::move(standIn), old));
        // What group did not take, such as a header whose title changed, goes back so that letGo
        // removes it from the column.
        if (old)
            reusable.groups.emplace(key, std::move(*old));
    }
    letGo(reusable);
    // drawn_ now has one entry per shown group in the same order, which refill relies on as it
    // pairs the two by index.
    refill();
    describe();
    carryMovement(previous, reopened);
    column_->add(line_);
    column_->add(joinRing_);
    place();
}

// The column holds the drawn groups' headers and bodies in list order, and nothing else of theirs.
void SessionSidebar::letGo(Reusable& left) {
    // Parts that were reused have been moved out and are null here; the rest leave the column
    // before they are destroyed.
    for (auto& [key, drawn] : left.groups) {
        for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{drawn.header.get(), drawn.body.get()})
            if (part != nullptr && part->get_parent() == column_.get())
                part->unparent();
    }
    // Groups go before rows, because the old sheets may still hold row views.
    left.groups.clear();
    left.rows.clear();
    Gtk::Widget* previous = nullptr;
    for (auto& drawn : drawn_) {
        // With no previous sibling the header is put first. For a widget already in the column the
        // call just changes its place, so kept views stay parented.
        gtk_widget_insert_after(drawn.header->gobj(), column_->gobj(), previous ? previous->gobj() : nullptr);
        gtk_widget_insert_after(drawn.body->gobj(), column_->gobj(), drawn.header->gobj());
        previous = drawn.body.get();
    }
}

// A view found under the line's id is moved out of the reusable map, so what remains there is what
// letGo discards. rowViews_ holds one view per id, so ids must be unique within a list.
SidebarRowView& SessionSidebar::row(const SessionList::Line& line, RowViews& reusable) {
    const auto id = line.id();
    std::unique_ptr<SidebarRowView> view;
    if (const auto found = reusable.find(id); found != reusable.end()) {
        view = std::move(found->second);
        reusable.erase(found);
    } else {
        view = std::make_unique<SidebarRowView>(line);
        giveMenu(*view, ContextMenu::Surface::sessionRow);
    }
    SidebarRowView& made = *view;
    rowViews_.emplace(id, std::move(view));
    made.show(line);
    // The focus is asked of the row at the moment of the press, not stored, because refill may
    // have given the row a newer line since. The reference stays good: moving the unique_ptr does
    // not move the row, and the callbacks live in the row itself.
    const auto focus = [&made] { return made.line().focus(); };
    made.onPress = [this, focus] {
        if (onChoose)
            onChoose(focus());
    };
    made.onCommandPress = [this, focus] {
        if (onDetach)
            onDetach(focus());
    };
    // A copy of the press callback: a context click chooses the line too.
    made.onContextClick = made.onPress;
    return made;
}

void SessionSidebar::giveMenu(Pressable& view, ContextMenu::Surface surface) {
    view.setMenu(menus_.menu(surface));
    view.menuMade = [this](Gtk::PopoverMenu& menu) { menus_.addRows(menu); };
}

// The project is captured by value, so the callbacks do not depend on the reference passed in.
std::unique_ptr<Gtk::Widget> SessionSidebar::newSessionLine(const Uuid& project) {
    auto line = std::make_unique<SidebarNewSessionLine>(keymap_[Action::newSession]);
    line->onPress = [this, project] {
        if (onNewSessionInProject)
            onNewSessionInProject(project);
    };
    giveMenu(*line, ContextMenu::Surface::projectHeader);
    line->onContextClick = [this, project] {
        if (onChooseProject)
            onChooseProject(project);
    };
    return line;
}

SessionSidebar::DrawnGroup SessionSidebar::group(const std::string& title, const std::string& key,
                                                 std::optional<Uuid> project, Project::Icon icon,
                                                 Project::Colour colour, std::vector<Gtk::Widget*> lines,
                                                 std::vector<SidebarRowView*> rows, std::unique_ptr<Gtk::Widget> standIn,
                                                 DrawnGroup* old) {
    // Counts sessions, not lines: a single row and a joined row of three give 4.
    std::int64_t sessions = 0;
    for (const SidebarRowView* row : rows)
        sessions += static_cast<std::int64_t>(row->line().rows.size());
    std::unique_ptr<SidebarHeaderView> header;
    // The header is reused only if all five values agree. Otherwise it stays in old, and letGo
    // takes it away.
    if (old && old->header && old->header->name().get_text().raw() == title && old->header->icon() == icon &&
        old->header->colour() == colour && old->header->project == project && old->header->sessions == sessions)
        header = std::move(old->header);
    else
        header = makeHeader(title, icon, colour, project, sessions);
    // Set at each build, also on a reused header. A group without session rows cannot be folded.
    if (project && !rows.empty())
        header->onToggle = [this, key] { toggle(key); };
    else
        header->onToggle = nullptr;
    if (!closure_.contains(key))
        closure_[key] = isShut(key) ? 1 : 0;
    // The body is kept even when the header is replaced, so the rows in its sheet need not be
    // moved. New parts are simply added to the column; letGo puts them in order afterwards.
    std::unique_ptr<SidebarBodyView> body = old && old->body ? std::move(old->body) : std::make_unique<SidebarBodyView>();
    stack(body->sheet(), lines);
    if (header->get_parent() != column_.get())
        column_->add(*header);
    if (body->get_parent() != column_.get())
        column_->add(*body);
    return DrawnGroup{key, project, std::move(header), std::move(body), std::move(lines), std::move(rows),
                      std::move(standIn)};
}

std::unique_ptr<SidebarHeaderView> SessionSidebar::makeHeader(const std::string& title, Project::Icon icon,
                                                              Project::Colour colour, std::optional<Uuid> project,
                                                              std::int64_t sessions) {
    auto header = std::make_unique<SidebarHeaderView>(title, icon, colour, project, sessions, keymap_[Action::newSession]);
    header->setTeachesTheChord(teachingTheChord_);
    // A header without a project gets the menu of the ground and none of the callbacks below.
    giveMenu(*header, project ? ContextMenu::Surface::projectHeader : ContextMenu::Surface::sidebarGround);
    if (!project)
        return header;
    const Uuid p = *project;
    const std::string key = p.uuidString();
    const auto chooseProject = [this, p] {
        if (onChooseProject)
            onChooseProject(p);
    };
    header->onSelect = chooseProject;
    header->onContextClick = chooseProject;
    header->onOpen = [this, p] {
        if (onOpenProject)
            onOpenProject(p);
    };
    // Asking for a session in a shut project also opens the project. The key is the same UUID text
    // that build uses, so isShut finds the right fold.
    header->onNewSession = [this, p, key] {
        if (onNewSessionInProject)
            onNewSessionInProject(p);
        if (isShut(key))
            toggle(key);
    };
    return header;
}

// The lines in the sheet, in order; lines already there stay where GTK has them realized.
void SessionSidebar::stack(SidebarSheetView& sheet, const std::vector<Gtk::Widget*>& lines) {
    // Walks the lines and moves only those out of place. With A, B, C in the sheet and A, C
    // wanted, A stays, C is put after A because its previous sibling is B, and B ends up behind
    // the last line, where the loop below finds it.
    Gtk::Widget* previous = nullptr;
    bool moved = false;
    for (Gtk::Widget* line : lines) {
        if (line->get_parent() != &sheet && line->get_parent() != nullptr)
            line->unparent();
        if (line->get_parent() != &sheet || line->get_prev_sibling() != previous) {
            gtk_widget_insert_after(line->gobj(), sheet.gobj(), previous ? previous->gobj() : nullptr);
            moved = true;
        }
        previous = line;
    }
    // The leftovers are collected first, since unparenting during the walk would break the sibling
    // links it follows. Native children such as popovers have a surface of their own and are no
    // lines, so they stay.
    std::vector<Gtk::Widget*> gone;
    for (Gtk::Widget* child = previous ? previous->get_next_sibling() : sheet.get_first_child(); child != nullptr;
         child = child->get_next_sibling())
        if (!GTK_IS_NATIVE(child->gobj()))
            gone.push_back(child);
    for (Gtk::Widget* child : gone)
        child->unparent();
    if (moved || !gone.empty())
        sheet.queue_allocate();
}

// Brings the rows up to date without making views. Groups and rows are paired by index up to the
// shorter of the two, so the group drawn for an empty list, which has no counterpart, is passed
// over.
void SessionSidebar::refill() {
    // Read once, so that all ages in one pass are measured from the same moment.
    const auto now = inputs_.now();
    const KeyLabels& labels = KeyboardLabels::current();
    for (std::size_t g = 0; g < std::min(drawn_.size(), shown_.groups.size()); ++g) {
        const auto& rows = drawn_[g].rows;
        const auto& lines = shown_.groups[g].lines;
        for (std::size_t l = 0; l < std::min(rows.size(), lines.size()); ++l) {
            SidebarRowView& row = *rows[l];
            const SessionList::Line& line = lines[l];
            row.show(line);
            row.setAge(LineReading::age(sessionsOf(line), now, inputs_.lastByteAt));
            row.state(LineReading(line, refresh_.states(), inputs_.edgeOf), refresh_.motionPhase());
            // Rows are reused at other positions, so a position without a binding must clear the
            // chord the row may still show.
            if (const auto binding = keymap_.bindingSelectingSessionAt(static_cast<int>(line.position)))
                row.setChord(labels.text(binding->second), std::string(title(binding->first)));
            else
                row.setChord("", std::nullopt);
            row.setDetached(isDetached && isDetached(line.focus()));
        }
    }
    showSelection();
    travel();
}

// GTK 4.8 tells assistive technologies of no change in a list's rows: they read the list again as
// its widgets change, so a shut group's lines are only marked hidden.
void SessionSidebar::describe() {
    std::vector<Gtk::Widget*> items;
    std::vector<SidebarRowView*> rows;
    for (auto& drawn : drawn_) {
        const bool shut = isShut(drawn.key);
        drawn.header->setOpen(!shut);
        drawn.body->setShut(shut);
        items.push_back(drawn.header.get());
        if (shut)
            continue;
        items.insert(items.end(), drawn.lines.begin(), drawn.lines.end());
        rows.insert(rows.end(), drawn.rows.begin(), drawn.rows.end());
    }
    column_->describe(std::move(items), std::move(rows));
    refreshKeyboardRing(false);
}

// A session marks the row that has it among its panes, so a joined row is current for any of them.
// With nothing selected, all marks are cleared.
void SessionSidebar::showSelection() {
    const auto* session = selected ? selected->asSession() : nullptr;
    const auto* project = selected ? selected->asProject() : nullptr;
    for (std::size_t g = 0; g < std::min(drawn_.size(), shown_.groups.size()); ++g) {
        DrawnGroup& drawn = drawn_[g];
        drawn.header->setSelected(drawn.project && project && project->id == *drawn.project);
        drawn.header->setHeld(shown_.groups[g].held(selected, keymap_));
        for (SidebarRowView* row : drawn.rows) {
            const auto panes = row->panes();
            row->setCurrent(session && std::find(panes.begin(), panes.end(), session->id) != panes.end());
        }
    }
}

SidebarPlacement SessionSidebar::placement(double width) const {
    std::vector<SidebarPlacement::Group> groups;
    for (const auto& group : drawn_)
        groups.push_back({group.lines.size(), closure(group.key)});
    return SidebarPlacement(groups, width, scaleNow());
}

// The height is worked out at the column's present width; placeAt computes the frames again at the
// width actually allocated.
void SessionSidebar::place() {
    column_->setContentHeight(placement(column_->get_width()).height);
    column_->queue_allocate();
    refreshKeyboardRing(false);
}

// The column's allocation: the groups at the column's width.
void SessionSidebar::placeAt(double width) {
    const SidebarPlacement placed = placement(width);
    for (std::size_t index = 0; index < drawn_.size(); ++index) {
        const auto& frames = placed.groups[index];
        ManualLayout::place(*drawn_[index].header, frames.header);
        drawn_[index].body->setSheetFrame(frames.sheet);
        ManualLayout::place(*drawn_[index].body, frames.body);
    }
    // Run after the loop, when the groups have their new frames.
    landing_.placeTheMarks();
    travel();
}

// An unknown project or one without lines is ignored here, because toggle itself checks only that
// the key is a project's.
void SessionSidebar::toggleProject(const Uuid& id) {
    const auto found = std::find_if(shown_.groups.begin(), shown_.groups.end(),
                                    [&](const auto& group) { return group.id == id; });
    if (found != shown_.groups.end() && !found->lines.empty())
        toggle(id.uuidString());
}

void SessionSidebar::toggle(const std::string& key) {
    const auto fold = foldOf(key);
    if (!fold)
        return;
    // erase returns 0 when the fold was not in the set, and only then is it inserted, so each call
    // flips the state.
    if (!collapsed_.erase(*fold))
        collapsed_.insert(*fold);
    // A failed write stays owed and is made again by the next change.
    (void)memory_.remember(collapsed_);
    // Headers, bodies and the description take the final state at once; only the closure travels
    // there through the movement.
    describe();
    showSelection();
    folding_.move(foldTarget());
}

SidebarFoldMovement::Closure SessionSidebar::foldTarget() const {
    SidebarFoldMovement::Closure target;
    for (const auto& drawn : drawn_)
        target[drawn.key] = isShut(drawn.key) ? 1 : 0;
    return target;
}

// A rebuild in the middle of a movement: the groups that remain stand where they stood and move
// on towards their folds; a reopened group starts from its new place.
void SessionSidebar::carryMovement(const SidebarFoldMovement::Closure& old, const std::set<std::string>& reopened) {
    // With nothing in motion, the end states that group has set already stand. Otherwise a group
    // caught at 0.4 on its way to 1 was set to 1 by the build, is put back to 0.4 here and moves
    // on to 1.
    if (!folding_.isMoving())
        return;
    for (const auto& drawn : drawn_)
        if (const auto found = old.find(drawn.key); found != old.end() && !reopened.contains(drawn.key))
            closure_[drawn.key] = found->second;
    folding_.move(foldTarget());
}

// The layout callback belongs to the column, so it is set again for every new one.
void SessionSidebar::takeTheColumn() {
    scroll_.set_child(*column_);
    column_->onLayout = [this](double width, double) { placeAt(width); };
}

SidebarSlide::Leaving SessionSidebar::setTheListAside() {
    folding_.stop();
    closure_.clear();
    SidebarSlide::Leaving old;
    // Read while the old column is still in the scroller, as a new child may change the
    // adjustment.
    old.offset = scroll_.get_vadjustment()->get_value();
    // These two stay with the sidebar for the next column, so they must not leave with the old
    // one.
    column_->remove(line_);
    column_->remove(joinRing_);
    // Only ownership passes over: the views stay parented in the old column, which keeps its look
    // while drawn_ and rowViews_ become empty for the next list.
    old.kept = handOverTheViews();
    old.column = std::exchange(column_, std::make_unique<SidebarColumnView>());
    // The column has to leave its viewport to be free for its new owner, and the scroller then
    // takes the new column.
    if (auto* viewport = dynamic_cast<Gtk::Viewport*>(old.column->get_parent()))
        viewport->unset_child();
    takeTheColumn();
    // Whatever list comes next is built into the new column.
    shownShape_.clear();
    return old;
}

// The groups' views before the row views, which the groups' sheets hold.
std::vector<std::unique_ptr<Gtk::Widget>> SessionSidebar::handOverTheViews() {
    std::vector<std::unique_ptr<Gtk::Widget>> views;
    for (auto& drawn : drawn_) {
        views.push_back(std::move(drawn.header));
        views.push_back(std::move(drawn.body));
        if (drawn.standIn)
            views.push_back(std::move(drawn.standIn));
    }
    drawn_.clear();
    for (auto& [id, view] : rowViews_)
        views.push_back(std::move(view));
    rowViews_.clear();
    return views;
}

// Does nothing for a session not in the shown list. A shut group is opened first, and the
// scrolling waits until the fold has landed, since the rows are still moving until then.
void SessionSidebar::revealSession(const Uuid& id) {
    const auto holds = [&](const SessionList::Line& line) {
        return std::any_of(line.rows.begin(), line.rows.end(), [&](const auto& row) { return row.id == id; });
    };
    const auto group = std::find_if(shown_.groups.begin(), shown_.groups.end(), [&](const auto& each) {
        return std::any_of(each.lines.begin(), each.lines.end(), holds);
    });
    if (group == shown_.groups.end())
        return;
    if (isShut(group->id.uuidString()))
        toggleProject(group->id);
    folding_.whenLanded([this, id] { scrollToSession(id); });
}

void SessionSidebar::scrollToSession(const Uuid& id) {
    // The rows stand where they will be seen only once laid out.
    column_->size_allocate(Gtk::Allocation(0, 0, column_->get_width(), column_->get_height()), -1);
    // Goes by the panes of the row, like showSelection, and stops at the first row that has the
    // session.
    for (const auto& drawn : drawn_)
        for (SidebarRowView* row : drawn.rows) {
            const auto panes = row->panes();
            if (std::find(panes.begin(), panes.end(), id) == panes.end())
                continue;
            keyboard_.scrollIntoView(*row);
            return;
        }
}

// Scrolling leaves the groups' frames in the column as they are, so nothing is placed anew. The
// handler hangs on the scroller's adjustment, not on a column, and so needs no renewal when the
// column is exchanged.
void SessionSidebar::theScrollMoved() {
    travel();
    refreshKeyboardRing(false);
}

} // namespace lumvane
