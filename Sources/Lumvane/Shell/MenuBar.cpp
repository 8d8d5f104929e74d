#include "Lumvane/Shell/MenuBar.h"

#include <algorithm>
#include <functional>

#include <giomm/simpleaction.h>
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/EventModifiers.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/MenuHub.h"
#include "LumvaneCore/Commands/CommandCatalog.h"

namespace lumvane {

namespace {

constexpr const char* chordAttribute = "lumvane-chord"; // the key's ordinal × 16 + its modifiers

// Must exceed the largest raw modifier value, or the two parts run together. Ordinal 5 with
// modifiers 3 packs to 5 × 16 + 3 = 83; 83 / 16 = 5 and 83 % 16 = 3 take it apart again.
constexpr int modifierSpan = 16;

std::optional<Key> chordOf(const Glib::RefPtr<Gio::MenuModel>& model, int index) {
    gint32 packed = 0;
    if (!g_menu_model_get_item_attribute(model->gobj(), index, chordAttribute, "i", &packed))
        return std::nullopt;
    const auto ordinal = static_cast<std::size_t>(packed / modifierSpan);
    if (ordinal >= physicalKeyCount)
        return std::nullopt;
    return Key{allPhysicalKeys[ordinal], Modifiers{packed % modifierSpan}};
}

std::optional<std::string> stringAttribute(const Glib::RefPtr<Gio::MenuModel>& model, int index, const char* name) {
    gchar* text = nullptr;
    if (!g_menu_model_get_item_attribute(model->gobj(), index, name, "s", &text))
        return std::nullopt;
    // GLib hands out a copy of the string, which is freed here once the value has its own.
    std::string value = text;
    g_free(text);
    return value;
}

// A menu page's items in order, ours and GTK's own (a submenu's title, say), that can be chosen now.
std::vector<GtkWidget*> itemsOf(GtkWidget* page) {
    std::vector<GtkWidget*> items;
    const std::function<void(GtkWidget*)> gather = [&](GtkWidget* widget) {
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
             child = gtk_widget_get_next_sibling(child)) {
            const bool item = GTK_IS_BUTTON(child) || g_strcmp0(G_OBJECT_TYPE_NAME(child), "GtkModelButton") == 0;
            if (item && gtk_widget_get_mapped(child) && gtk_widget_is_sensitive(child))
                items.push_back(child);
            else
                gather(child);
        }
    };
    gather(page);
    return items;
}

GtkWidget* stackOf(GtkWidget* widget) {
    if (GTK_IS_STACK(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = stackOf(child))
            return found;
    return nullptr;
}

// GTK gives a page of a popover menu opened again the item that had the keyboard when the page was
// left, so the same keys would reach another item each time. Every page the menu turns to starts
// at its top instead, as on the menu's first opening.
void startPagesAtTheTop(Gtk::PopoverMenu& menu) {
    GtkWidget* stack = stackOf(GTK_WIDGET(menu.gobj()));
    if (stack == nullptr)
        return;
    g_signal_connect(stack, "notify::visible-child", G_CALLBACK(+[](GObject* turned, GParamSpec*, gpointer) {
        Glib::signal_idle().connect_once([weak = WeakWidget<Gtk::Widget>(*Glib::wrap(GTK_WIDGET(turned)))] {
            Gtk::Widget* pages = weak.get();
            GtkWidget* page = pages ? gtk_stack_get_visible_child(GTK_STACK(pages->gobj())) : nullptr;
            if (page == nullptr || !gtk_widget_get_mapped(page))
                return;
            // Only while the keyboard is in the menu: a menu closing turns to its first page too,
            // and the keyboard has gone back by then.
            GtkRoot* root = gtk_widget_get_root(page);
            GtkWidget* focus = root != nullptr ? gtk_root_get_focus(root) : nullptr;
            GtkWidget* menu = gtk_widget_get_ancestor(page, GTK_TYPE_POPOVER);
            if (focus == nullptr || menu == nullptr || !gtk_widget_is_ancestor(focus, menu))
                return;
            if (const std::vector<GtkWidget*> items = itemsOf(page); !items.empty())
                gtk_widget_grab_focus(items.front());
        });
    }), nullptr);
}

} // namespace

MenuBar::Row::Row(Action action, const std::string& title, std::optional<Key> key)
    : action_(action), key_(key), box_(Gtk::Orientation::HORIZONTAL, 24), title_(title) {
    set_has_frame(false);
    add_css_class("lumvane-menu-row");
    // Ties the button to the application action: a click activates it, and the row turns
    // insensitive while the action is disabled, which also takes it out of walk().
    set_action_name("app." + std::string(caseName(action)));
    title_.set_xalign(0);
    title_.set_hexpand(true);
    chord_.set_xalign(1);
    chord_.add_css_class("dim-label");
    box_.append(title_);
    box_.append(chord_);
    set_child(box_);
    showLabels(KeyboardLabels::current());
    signal_clicked().connect([this] { closeMenus(); });
    // GTK's menus walk their own kind of item with the arrows; from one of ours the focus would
    // fall on the page's scrolled window, so the rows walk themselves.
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType) {
            if (keyval == GDK_KEY_Down || keyval == GDK_KEY_KP_Down)
                return walk(+1);
            if (keyval == GDK_KEY_Up || keyval == GDK_KEY_KP_Up)
                return walk(-1);
            return false;
        },
        false);
    add_controller(keys);
}

bool MenuBar::Row::walk(int step) {
    GtkWidget* page = gtk_widget_get_ancestor(GTK_WIDGET(gobj()), GTK_TYPE_SCROLLED_WINDOW);
    if (page == nullptr)
        return false;
    const std::vector<GtkWidget*> items = itemsOf(page);
    const auto here = std::find(items.begin(), items.end(), GTK_WIDGET(gobj()));
    if (here == items.end())
        return false;
    const auto count = static_cast<long>(items.size());
    const long next = ((here - items.begin()) + step + count) % count;
    gtk_widget_grab_focus(items[static_cast<std::size_t>(next)]);
    return true;
}

void MenuBar::Row::showLabels(const KeyLabels& labels) {
    chord_.set_text(key_ ? labels.text(*key_) : "");
    describe(key_ ? labels.accessibility(*key_) : "");
}

void MenuBar::Row::show(const CommandAnswer& answer) {
    title_.set_text(answer.menuItemTitle());
    // Takes the place of the description showLabels() wrote; the chord label stays.
    describe(answer.accessibilityLabel());
}

// What assistive technologies read of the row: a person sees its title and chord, and no tooltip.
void MenuBar::Row::describe(const std::string& description) {
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, description.c_str(), -1);
}

void MenuBar::Row::closeMenus() {
    // Every popover up the tree: a submenu of the bar, the main menu's, a context menu.
    for (GtkWidget* at = gtk_widget_get_ancestor(GTK_WIDGET(gobj()), GTK_TYPE_POPOVER); at != nullptr;
         at = gtk_widget_get_ancestor(gtk_widget_get_parent(at), GTK_TYPE_POPOVER)) {
        gtk_popover_popdown(GTK_POPOVER(at));
        // The ancestor search starts at the widget it is given, so the next round must begin at
        // the popover's parent, or it would find the same popover again; without a parent there is
        // nothing further up.
        if (gtk_widget_get_parent(at) == nullptr)
            break;
    }
}

// Submenus take their items from the catalog, while an action is made for each of allActions, so
// an action exists even when no submenu lists it.
MenuBar::MenuBar(Gio::ActionMap& actions, const Keymap& keymap) : menu_(Gio::Menu::create()) {
    for (const ActionMenu submenu : allActionMenus) {
        auto items = Gio::Menu::create();
        for (const Action action : CommandCatalog::actions())
            if (lumvane::menu(action) == submenu)
                items->append_item(item(action, keymap[action]));
        menu_->append_submenu(std::string(title(submenu)), items);
    }
    for (const Action action : allActions) {
        auto performed = Gio::SimpleAction::create(std::string(caseName(action)));
        // The callback is looked up at activation, so it may be installed after construction.
        performed->signal_activate().connect([this, action](const Glib::VariantBase&) {
            if (onAction)
                onAction(action);
        });
        actions.add_action(performed);
        actions_[ordinal(action)] = performed;
    }
    layoutChanged_ = KeyboardLabels::layoutChanged().connect([this] { refreshKeyLabels(); });
}

MenuBar::~MenuBar() {
    // Both connections call into this object, so neither may outlive it.
    layoutChanged_.disconnect();
    revalidation_.disconnect();
}

void MenuBar::fill(Action action, Slot slot) { slots_[ordinal(action)] = std::move(slot); }

// Availability is asked afresh for this invocation instead of relying on the item's enabled state,
// which may date from an earlier one. A missing slot or validation refuses too.
Performed MenuBar::perform(Action action, const CommandInvocation& invocation, const ChordFront::Target& target) {
    const Slot& slot = slots_[ordinal(action)];
    if (!slot || !validation.answer || !validation.answer(action, invocation).isAvailable())
        return Performed::refused;
    slot(invocation, target);
    return Performed::done;
}

void MenuBar::revalidate() {
    // This call does the work of a pending idle one, so that one is dropped.
    revalidation_.disconnect();
    if (!validation.answers || !validation.uncaptured)
        return;
    const auto captured = validation.capture ? validation.capture() : std::nullopt;
    const CommandInvocation invocation = captured ? *captured : validation.uncaptured();
    std::erase_if(rows_, [](const WeakWidget<Row>& row) { return row.get() == nullptr; });
    const std::vector<CommandAnswer> answers = validation.answers(invocation);
    for (const CommandAnswer& answer : answers) {
        const Action action = answer.action();
        // Without a window in front only what acts application-wide can run.
        const bool runs = captured || ChordFront::mainWindow().target(action) == ChordFront::Target::app();
        actions_[ordinal(action)]->set_enabled(runs && answer.isAvailable());
        for (const auto& weak : rows_)
            if (Row* row = weak.get(); row != nullptr && row->action() == action)
                row->show(answer);
    }
}

// Several calls before the loop goes idle lead to one revalidation; returning false then removes
// the idle source.
void MenuBar::revalidateSoon() {
    if (!revalidation_.connected())
        revalidation_ = Glib::signal_idle().connect([this] {
            revalidate();
            return false;
        });
}

Glib::RefPtr<Gio::MenuItem> MenuBar::item(Action action, const std::optional<Key>& key) {
    const std::string name(caseName(action));
    auto made = Gio::MenuItem::create(menuItemTitle(action), "app." + name);
    // GTK's popover menus leave a place for a widget whose id equals this "custom" value;
    // addRows() reads it back to find the action.
    made->set_attribute_value("custom", Glib::Variant<Glib::ustring>::create(name));
    if (key)
        made->set_attribute_value(
            chordAttribute,
            Glib::Variant<gint32>::create(static_cast<gint32>(ordinal(key->key)) * modifierSpan + key->modifiers.rawValue));
    return made;
}

void MenuBar::addRows(Gtk::PopoverMenu& menu) {
    MenuHub::shared().watch(menu);
    addRows(menu.get_menu_model(), [&menu](Gtk::Widget& row, const Glib::ustring& id) { menu.add_child(row, id); });
}

void MenuBar::addRows(Gtk::PopoverMenuBar& bar) {
    addRows(bar.get_menu_model(), [&bar](Gtk::Widget& row, const Glib::ustring& id) { bar.add_child(row, id); });
    // Judged afresh at the press that opens a menu of the bar, before the menu shows.
    auto press = Gtk::GestureClick::create();
    // Capture runs on the way down to the pressed title, ahead of the bar's own handling.
    press->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    press->signal_pressed().connect([this](int, double, double) { revalidate(); });
    bar.add_controller(press);
}

// Walks the model depth first, through sections and submenus alike. Items whose "custom" id names
// no action get no row.
void MenuBar::addRows(const Glib::RefPtr<Gio::MenuModel>& model,
                      const std::function<void(Gtk::Widget&, const Glib::ustring&)>& add) {
    if (!model)
        return;
    std::erase_if(rows_, [](const WeakWidget<Row>& row) { return row.get() == nullptr; });
    for (int index = 0; index < model->get_n_items(); ++index) {
        const auto id = stringAttribute(model, index, "custom");
        const auto action = id ? actionNamed(*id) : std::nullopt;
        if (action) {
            auto* row = Gtk::make_managed<Row>(*action, stringAttribute(model, index, "label").value_or(""),
                                               chordOf(model, index));
            add(*row, *id);
            rows_.emplace_back(*row);
        }
        // The link comes with a reference of its own, which Glib::wrap() takes over.
        for (const char* link : {"section", "submenu"})
            if (GMenuModel* linked = g_menu_model_get_item_link(model->gobj(), index, link))
                addRows(Glib::wrap(linked), add);
    }
}

Gtk::MenuButton& MenuBar::mainMenuButton() {
    auto* button = Gtk::make_managed<Gtk::MenuButton>();
    button->set_icon_name("open-menu-symbolic");
    button->set_tooltip_text("Main Menu");
    button->set_menu_model(menu_);
    if (auto* popover = dynamic_cast<Gtk::PopoverMenu*>(button->get_popover())) {
        addRows(*popover);
        // Judged afresh at the press that opens the menu.
        popover->signal_show().connect([this] { revalidate(); });
        startPagesAtTheTop(*popover);
    }
    // F10 is the desktop's key for an application's menu; it is no chord of ours. It is taken on
    // the window before the focus widget or the window's own keys see it, as the desktop's
    // terminals do while their menu key is on.
    button->signal_realize().connect([button] {
        auto* window = dynamic_cast<Gtk::Window*>(button->get_root());
        if (window == nullptr)
            return;
        auto keys = Gtk::EventControllerKey::create();
        keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        keys->signal_key_pressed().connect(
            [weak = WeakWidget<Gtk::MenuButton>(*button)](guint keyval, guint, Gdk::ModifierType state) {
                Gtk::MenuButton* shown = weak.get();
                if (keyval != GDK_KEY_F10 || shown == nullptr || !shown->get_mapped() ||
                    !modifiers(state).empty())
                    return false;
                shown->popup();
                return true;
            },
            false);
        window->add_controller(keys);
    });
    return *button;
}

void MenuBar::refreshKeyLabels() {
    const KeyLabels& labels = KeyboardLabels::current();
    for (const auto& weak : rows_)
        if (Row* row = weak.get())
            row->showLabels(labels);
}

} // namespace lumvane
