/*
 * Keeps a working copy of one project's settings and shows it as a header, two rows of cells and a
 * foot inside a frame. Keys, presses on cells and caret moves change that copy, and redraw() then
 * writes it out to the mark, the cells and the row labels. The typed name stays in the entry until
 * confirm() copies it over, stores the result in `confirmed_` and ends the frame. The callback
 * that show() hands to the frame passes that result on, or none when no confirmation came.
 */
#include "Lumvane/Sheets/ProjectSettingsSheet.h"

#include <cmath>

#include <glibmm/miscutils.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/ProjectMark.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double markSize = 15;
constexpr double clipAfterMark = 10;
constexpr double labelTop = 18;
constexpr double labelHeight = 14;
constexpr double rowBelowLabel = 7;
constexpr double rowHeight = 38;
constexpr double labelBelowRow = 16;
constexpr double cellGap = 4;
constexpr double labelText = 11;
constexpr double folderText = 11;
constexpr double folderBeforeSave = 12;

// The folder as the band shows it: the home folder as a tilde.
std::string abbreviated(const std::string& folder) {
    const std::string home = Glib::get_home_dir();
    // An empty home would match every path and turn "/srv" into "~/srv", and a home of "/" would
    // turn the root itself into "~", so both leave the folder whole.
    if (home.empty() || home == "/" || folder.compare(0, home.size(), home) != 0)
        return folder;
    if (folder.size() == home.size())
        return "~";
    // The prefix has to end at a separator: with the home "/home/ann", "/home/ann/src" becomes
    // "~/src" while "/home/anna" stays as it is.
    return folder[home.size()] == '/' ? "~" + folder.substr(home.size()) : folder;
}

} // namespace

std::shared_ptr<ProjectSettingsSheet> ProjectSettingsSheet::make(const Project& project) {
    // The constructor is private, out of reach of std::make_shared; the shared owner is what lets
    // show() take weak_from_this().
    return std::shared_ptr<ProjectSettingsSheet>(new ProjectSettingsSheet(project));
}

ProjectSettingsSheet::ProjectSettingsSheet(const Project& project)
    : settings_(project), clip_(field_, project.name), frame_(field_, header_) {
    field_.set_text(settings_.name);
    Surfaces::accessibleLabel(field_, "Project name");
    buildHeader();
    buildBody();
    frame_.addBand(body_);
    Surfaces::font(folder_, scaled(folderText));
    Surfaces::ink(folder_, Surfaces::label(2));
    folder_.set_text(abbreviated(project.directory));
    // Cuts at the front, so the end of a long path stays readable.
    folder_.set_ellipsize(Pango::EllipsizeMode::START);
    folder_.set_xalign(0);
    folder_.set_margin_start(whole(scaled(NameSheetFrame::sideInset)));
    folder_.set_margin_end(whole(scaled(folderBeforeSave)));
    frame_.leadFoot(folder_);
    frame_.onReturn = [this] { confirm(); };
    watchKeys();
    // Comes after buildBody(), because it goes through the cells made there.
    redraw();
}

void ProjectSettingsSheet::buildHeader() {
    header_.set_size_request(-1, whole(scaled(headerHeight)));
    mark_.set_valign(Gtk::Align::CENTER);
    mark_.set_margin_start(whole(scaled(NameSheetFrame::sideInset)));
    clip_.set_valign(Gtk::Align::CENTER);
    clip_.set_hexpand(true);
    clip_.set_margin_start(whole(scaled(clipAfterMark)));
    clip_.set_margin_end(whole(scaled(NameSheetFrame::sideInset)));
    header_.append(mark_);
    header_.append(clip_);
}

void ProjectSettingsSheet::buildBody() {
    for (auto* label : {&iconLabel_, &colourLabel_}) {
        Surfaces::font(*label, scaled(labelText), Pango::Weight::SEMIBOLD);
        label->set_xalign(0);
        body_.add(*label);
    }
    iconLabel_.set_text("Icon");
    colourLabel_.set_text("Colour");
    for (const auto icon : Project::allIcons)
        icons_.push_back(std::make_unique<MarkCell>(icon));
    for (const auto colour : Project::allColours)
        colours_.push_back(std::make_unique<MarkCell>(colour));
    buildRow(icons_);
    buildRow(colours_);
    body_.set_size_request(-1, whole(scaled(bodyHeight)));
    body_.onLayout = [this](double width, double) { layOutBody(width); };
}

void ProjectSettingsSheet::buildRow(std::vector<std::unique_ptr<MarkCell>>& row) {
    for (const auto& cell : row) {
        // The cells go with the sheet, so a press never outlives it.
        cell->onPress = [this](MarkCell& pressed) { chose(pressed); };
        body_.add(*cell);
    }
}

// At 100 % the labels start at 18 and 93 and the cells at 39 and 114; the second row ends at 152,
// which leaves 18 of `bodyHeight` (170) below it. A length changed here has to be matched there.
void ProjectSettingsSheet::layOutBody(double width) {
    const double inset = scaled(NameSheetFrame::sideInset);
    const double label = scaled(labelHeight), row = scaled(rowHeight), gap = scaled(cellGap);
    double y = scaled(labelTop);
    for (auto [text, cells] : {std::pair{&iconLabel_, &icons_}, std::pair{&colourLabel_, &colours_}}) {
        ManualLayout::place(*text, {inset, y, width - 2 * inset, label});
        y += label + scaled(rowBelowLabel);
        const double count = static_cast<double>(cells->size());
        // The gaps lie only between cells: eight cells in 320 between the insets get (320 - 7 * 4)
        // / 8 = 36.5 each.
        const double cell = (width - 2 * inset - gap * (count - 1)) / count;
        double x = inset;
        for (const auto& view : *cells) {
            ManualLayout::place(*view, {x, y, cell, row});
            x += cell + gap;
        }
        y += row + scaled(labelBelowRow);
    }
}

void ProjectSettingsSheet::watchKeys() {
    frame_.takeKeys([this](guint keyval, Gdk::ModifierType modifiers) { return pressed(keyval, modifiers); });
}

// The walk between the rows, and Left and Right through a row; Shift with an arrow extends the
// selection in the name.
bool ProjectSettingsSheet::pressed(guint keyval, Gdk::ModifierType modifiers) {
    if (const int walk = NameSheetFrame::walkOf(keyval, modifiers)) {
        settings_.move(walk);
        redraw();
        return true;
    }
    const bool plain = !NameSheetFrame::commanding(modifiers) &&
                       (modifiers & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType{};
    const int step = !plain ? 0 : keyval == GDK_KEY_Left ? -1 : keyval == GDK_KEY_Right ? 1 : 0;
    // A step that `settings_` turns down is reported as unused, like any other key, and leaves the
    // drawing alone.
    if (step == 0 || !settings_.step(step))
        return false;
    redraw();
    return true;
}

void ProjectSettingsSheet::watchCaret() {
    frame_.watchCaret([this] {
        // While the name already holds the keyboard a caret move changes nothing here, so plain
        // typing costs no redraw.
        if (settings_.field == ProjectSettings::Field::name)
            return;
        settings_.editName();
        redraw();
    });
}

void ProjectSettingsSheet::chose(const MarkCell& cell) {
    if (cell.icon())
        settings_.choose(*cell.icon());
    else if (cell.colour())
        settings_.choose(*cell.colour());
    redraw();
}

void ProjectSettingsSheet::redraw() {
    const double size = scaled(markSize);
    const Gdk::RGBA tint = ProjectMark::colour(settings_.colour);
    mark_.show(ProjectMark::image(settings_.icon), size, size);
    mark_.setTint(tint);
    // The icons wear the chosen colour, so choosing a colour has to redraw this row too; the
    // colour cells below keep their own.
    for (const auto& cell : icons_)
        cell->show(cell->icon() == settings_.icon, tint);
    for (const auto& cell : colours_)
        cell->show(cell->colour() == settings_.colour, ProjectMark::colour(*cell->colour()));
    // Ink 0 marks the row the keyboard is on; while it is on the name, both labels take ink 1.
    Surfaces::ink(iconLabel_, Surfaces::label(settings_.field == ProjectSettings::Field::icon ? 0 : 1));
    Surfaces::ink(colourLabel_, Surfaces::label(settings_.field == ProjectSettings::Field::colour ? 0 : 1));
}

void ProjectSettingsSheet::confirm() {
    settings_.name = field_.get_text();
    // Set before the frame ends, because the frame's callback reads it; left unset, it answers
    // none.
    confirmed_ = settings_;
    frame_.end();
}

void ProjectSettingsSheet::show(Gtk::Window& over, Answer then) {
    // Held weakly, so the waiting callback does not keep the sheet alive. A sheet gone by then, or
    // a null window, answers none even after a confirmation.
    frame_.show(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window* covered) {
        const auto held = sheet.lock();
        then(held && covered != nullptr ? held->confirmed_ : std::nullopt);
    });
    watchCaret();
}

} // namespace lumvane
