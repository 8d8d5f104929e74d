#include "Lumvane/SettingsWindow/TerminalFonts.h"


#include <gtkmm/settings.h>
#include <pango/pangocairo.h>

namespace lumvane {

namespace {

// The size the regular face is tried at; any size loads the same face.
constexpr int probeSize = 13 * PANGO_SCALE;

std::optional<std::vector<std::string>>& cachedFamilies() {
    static std::optional<std::vector<std::string>> cached;
    return cached;
}

bool observing = false;

struct FamilyList {
    PangoFontFamily** families = nullptr;
    int count = 0;
    FamilyList() { pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count); }
    ~FamilyList() { g_free(families); }
    FamilyList(const FamilyList&) = delete;
    FamilyList& operator=(const FamilyList&) = delete;
};

// Whether the family's regular face loads as itself: Pango answers a missing face with another
// family's, which would draw the terminal in a font the user did not pick.
bool regularFaceLoads(PangoFontFamily* family) {
    PangoFontFace* face = pango_font_family_get_face(family, nullptr);
    if (face == nullptr)
        return false;
    PangoFontDescription* wanted = pango_font_face_describe(face);
    pango_font_description_set_size(wanted, probeSize);
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFont* loaded = pango_font_map_load_font(pango_cairo_font_map_get_default(), context, wanted);
    bool same = false;
    if (loaded != nullptr) {
        PangoFontDescription* got = pango_font_describe(loaded);
        const char* gotFamily = pango_font_description_get_family(got);
        same = gotFamily != nullptr && g_ascii_strcasecmp(gotFamily, pango_font_family_get_name(family)) == 0;
        pango_font_description_free(got);
        g_object_unref(loaded);
    }
    g_object_unref(context);
    pango_font_description_free(wanted);
    return same;
}

bool isTerminalFamily(PangoFontFamily* family) {
    const char* name = pango_font_family_get_name(family);
    return name != nullptr && name[0] != '.' && pango_font_family_is_monospace(family) && regularFaceLoads(family);
}

bool isInstalled(const std::string& name) {
    const FamilyList list;
    for (int index = 0; index < list.count; ++index)
        if (g_ascii_strcasecmp(pango_font_family_get_name(list.families[index]), name.c_str()) == 0)
            return regularFaceLoads(list.families[index]);
    return false;
}

} // namespace

const std::vector<std::string>& TerminalFonts::families() {
    auto& cached = cachedFamilies();
    if (!cached) {
        std::vector<std::string> found;
        const FamilyList list;
        for (int index = 0; index < list.count; ++index)
            if (isTerminalFamily(list.families[index]))
                found.emplace_back(pango_font_family_get_name(list.families[index]));
        cached = std::move(found);
    }
    return *cached;
}

void TerminalFonts::observeChanges(std::function<void()> changed) {
    if (observing)
        return;
    const auto settings = Gtk::Settings::get_default();
    if (!settings)
        return;
    observing = true;
    // GTK stamps this setting when fontconfig reports new or removed fonts, after it has told the
    // font map, so the next read sees the new set.
    settings->property_gtk_fontconfig_timestamp().signal_changed().connect([changed = std::move(changed)] {
        cachedFamilies().reset();
        changed();
    });
}

Pango::FontDescription TerminalFonts::font(const std::optional<std::string>& family, double points) {
    Pango::FontDescription face;
    face.set_family(family && isInstalled(*family) ? *family : fallbackFamily);
    face.set_size(static_cast<int>(points * PANGO_SCALE + 0.5));
    return face;
}

} // namespace lumvane
