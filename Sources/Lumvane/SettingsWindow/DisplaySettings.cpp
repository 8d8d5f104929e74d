#include "Lumvane/SettingsWindow/DisplaySettings.h"

#include <gtkmm/settings.h>

#include "Lumvane/SettingsWindow/WindowRedisplay.h"

namespace lumvane {

namespace {

constexpr const char* accessibilitySchema = "org.gnome.desktop.a11y.interface";
constexpr const char* highContrastKey = "high-contrast";

// GSettings aborts the program on a schema or key that is not installed, so both are looked up
// first; a desktop without them has no such switch.
Glib::RefPtr<Gio::Settings> desktopAccessibility() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return {};
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, accessibilitySchema, TRUE);
    if (schema == nullptr)
        return {};
    const bool hasKey = g_settings_schema_has_key(schema, highContrastKey);
    g_settings_schema_unref(schema);
    return hasKey ? Gio::Settings::create(accessibilitySchema) : Glib::RefPtr<Gio::Settings>();
}

} // namespace

DisplaySettings& DisplaySettings::shared() {
    static DisplaySettings* hub = new DisplaySettings(desktopAccessibility()); // never destroyed: views may outlive statics
    return *hub;
}

DisplaySettings::DisplaySettings(Glib::RefPtr<Gio::Settings> accessibility)
    : RepaintHub(PaletteRepaint(read(accessibility))), accessibility_(std::move(accessibility)) {
    if (accessibility_)
        accessibility_->signal_changed(highContrastKey).connect([this](const Glib::ustring&) { reread(); });
    if (const auto settings = Gtk::Settings::get_default()) {
        settings->property_gtk_enable_animations().signal_changed().connect([this] { reread(); });
        settings->property_gtk_theme_name().signal_changed().connect([this] { reread(); });
    }
}

DisplayOptions DisplaySettings::read(const Glib::RefPtr<Gio::Settings>& accessibility) {
    DisplayOptions options;
    // Reduce transparency stays off: no desktop here offers that switch.
    if (accessibility)
        options.increaseContrast = accessibility->get_boolean(highContrastKey);
    if (const auto settings = Gtk::Settings::get_default()) {
        options.reduceMotion = !settings->property_gtk_enable_animations().get_value();
        if (settings->property_gtk_theme_name().get_value().find("HighContrast") != Glib::ustring::npos)
            options.increaseContrast = true;
    }
    return options;
}

void DisplaySettings::reread() {
    if (repaint_.update(read(accessibility_)))
        WindowRedisplay::sweep();
}

} // namespace lumvane
