#include "Lumvane/Sheets/PlainLineShaper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace lumvane {

namespace {

// Emoji that a font shows as a text sign by default: Pango reads them alone as text, but after a
// variation selector as emoji, so they are left to the layout rather than read the way it does.
bool pictographic(gunichar c) {
    constexpr std::array<std::pair<gunichar, gunichar>, 10> ranges{{{0xA9, 0xA9},
                                                                     {0xAE, 0xAE},
                                                                     {0x203C, 0x203C},
                                                                     {0x2049, 0x2049},
                                                                     {0x2194, 0x2199},
                                                                     {0x21A9, 0x21AA},
                                                                     {0x231A, 0x231B},
                                                                     {0x2328, 0x2328},
                                                                     {0x2388, 0x2388},
                                                                     {0x23CF, 0x23CF}}};
    for (const auto& [first, last] : ranges)
        if (c >= first && c <= last)
            return true;
    return false;
}

// Characters past ASCII that Pango puts in one item with Latin text around them: Latin letters and
// signs that read left to right or neither way, none of them emoji, a control, a space of its own
// kind or a hint for breaking (the soft hyphen).
bool plainSign(gunichar c) {
    if (pictographic(c))
        return false;
    if (c >= 0xA0 && c <= 0x24F)
        return c != 0xAD;
    if (c >= 0x1E00 && c <= 0x1EFF)
        return true;
    // Dashes, quotes, bullets, the ellipsis; per mille to the four-dot mark; currency signs.
    if ((c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0))
        return true;
    // Arrows, the technical signs keys are drawn with (up to the emoji among them), control pictures.
    return (c >= 0x2190 && c <= 0x21FF) || (c >= 0x2300 && c <= 0x23E8) || (c >= 0x2400 && c <= 0x243F);
}

// Whether the text is plain, and if so whether Pango gives it the Latin script: one Latin letter
// makes the whole item Latin, signs alone stay common.
std::optional<bool> plainLatin(std::string_view text) {
    bool latin = false;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                return std::nullopt;
            latin = latin || g_ascii_isalpha(static_cast<char>(byte));
            ++at;
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(at, end - at);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || !plainSign(c))
            return std::nullopt;
        const GUnicodeScript script = g_unichar_get_script(c);
        if (script != G_UNICODE_SCRIPT_LATIN && script != G_UNICODE_SCRIPT_COMMON)
            return std::nullopt;
        latin = latin || script == G_UNICODE_SCRIPT_LATIN;
        at = g_utf8_next_char(at);
    }
    return latin;
}

// Every character past ASCII in the font's own map: HarfBuzz could otherwise draw a missing letter
// from its parts, where Pango takes another font for it. (A missing ASCII character shapes as the
// empty glyph, which `shapedWidth` refuses.)
bool fontHoldsSigns(hb_font_t* font, std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (; at < end; at = g_utf8_next_char(at)) {
        hb_codepoint_t glyph = 0;
        if (static_cast<unsigned char>(*at) >= 0x80 && !hb_font_get_nominal_glyph(font, g_utf8_get_char(at), &glyph))
            return false;
    }
    return true;
}

constexpr const char* latinSample = "AVTo fi, Wy.";
constexpr const char* commonSample = "/=+.(0)";

} // namespace

PlainLineShaper::PlainLineShaper(Glib::RefPtr<Pango::Context> context, Pango::AttrList attributes, int spacing)
    : context_(std::move(context)), attributes_(std::move(attributes)), spacing_(spacing),
      rounds_(pango_context_get_round_glyph_positions(context_->gobj())), buffer_(hb_buffer_create()) {}

PlainLineShaper::~PlainLineShaper() {
    for (Item* item : {&latin_, &common_})
        if (item->font)
            g_object_unref(item->font);
    hb_buffer_destroy(buffer_);
}

// The item of a plain text whose every character is in its font.
const PlainLineShaper::Item* PlainLineShaper::plainItem(std::string_view text) {
    if (text.empty())
        return nullptr;
    const std::optional<bool> latin = plainLatin(text);
    if (!latin)
        return nullptr;
    const Item* item = itemFor(*latin);
    return item && fontHoldsSigns(pango_font_get_hb_font(item->font), text) ? item : nullptr;
}

std::optional<PlainLineShaper::Line> PlainLineShaper::line(std::string_view text) {
    const Item* item = plainItem(text);
    if (!item)
        return std::nullopt;
    const std::optional<int> width = shapedWidth(text, *item);
    if (!width)
        return std::nullopt;
    return Line{*width, item->height};
}

std::optional<int> PlainLineShaper::wrappedHeight(std::string_view text, int width) {
    const Item* item = spacing_ == 0 ? plainItem(text) : nullptr;
    if (!item || !shapedWidth(text, *item))
        return std::nullopt;
    characterWidths(text);
    const int length = static_cast<int>(text.size());
    breaks_.resize(widths_.size() + 1);
    pango_get_log_attrs(text.data(), length, 0, item->pangoLanguage, breaks_.data(), static_cast<int>(breaks_.size()));
    const std::optional<int> lines = lineCount(width);
    if (!lines)
        return std::nullopt;
    return *lines * item->height;
}

PlainLineShaper::Item* PlainLineShaper::itemFor(bool latin) {
    Item& item = latin ? latin_ : common_;
    if (!item.probed)
        probe(item, latin ? latinSample : commonSample);
    return item.font ? &item : nullptr;
}

// What Pango makes of the sample: itemised and shaped when no letters are spaced, else laid out,
// as spacing letters is the layout's work.
void PlainLineShaper::probe(Item& item, const char* sample) {
    item.probed = true;
    if (spacing_ != 0) {
        probeLaidOut(item, sample);
        return;
    }
    const int length = static_cast<int>(std::strlen(sample));
    GList* items = pango_itemize(context_->gobj(), sample, 0, length, attributes_.gobj(), nullptr);
    if (items && !items->next) {
        const PangoAnalysis& analysis = static_cast<PangoItem*>(items->data)->analysis;
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(sample, length, sample, length, &analysis, glyphs,
                               rounds_ ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE);
        PangoRectangle logical{};
        pango_glyph_string_extents(glyphs, analysis.font, nullptr, &logical);
        adopt(item, analysis, sample, pango_glyph_string_get_width(glyphs), logical.height);
        pango_glyph_string_free(glyphs);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
}

void PlainLineShaper::probeLaidOut(Item& item, const char* sample) {
    const auto layout = Pango::Layout::create(context_);
    layout->set_attributes(attributes_);
    layout->set_text(sample);
    int width = 0, height = 0;
    layout->get_size(width, height);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout->gobj(), 0);
    if (layout->get_line_count() == 1 && line && line->runs && !line->runs->next)
        adopt(item, static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis, sample, width, height);
}

// Takes Pango's item for the texts of a script when the sample shaped here is as wide as Pango
// made it.
void PlainLineShaper::adopt(Item& item, const PangoAnalysis& analysis, const char* sample, int width, int height) {
    if (analysis.level != 0 || PANGO_GRAVITY_IS_VERTICAL(analysis.gravity) || !analysis.font)
        return;
    const Item found{true,
                     analysis.font,
                     hb_script_from_iso15924_tag(g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(analysis.script))),
                     hb_language_from_string(pango_language_to_string(analysis.language), -1),
                     analysis.language,
                     height};
    if (shapedWidth(sample, found) != width)
        return;
    item = found;
    g_object_ref(item.font);
}

// The buffer set as Pango sets it for an item that is a whole paragraph; each advance rounded to a
// whole pixel when the context rounds glyph positions. Spaced letters are not joined into ligatures,
// and the spacing goes between characters (every character of a plain text is a grapheme of its own).
std::optional<int> PlainLineShaper::shapedWidth(std::string_view text, const Item& item) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, item.script);
    hb_buffer_set_language(buffer_, item.language);
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_buffer_set_invisible_glyph(buffer_, PANGO_GLYPH_EMPTY);
    const int length = static_cast<int>(text.size());
    hb_buffer_add_utf8(buffer_, text.data(), length, 0, length);
    std::array<hb_feature_t, 32> features{};
    guint count = 0;
    pango_font_get_features(item.font, features.data(), features.size() - 3, &count);
    if (spacing_ != 0)
        for (const char* ligatures : {"liga", "clig", "dlig"})
            features[count++] = {hb_tag_from_string(ligatures, 4), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(pango_font_get_hb_font(item.font), buffer_, features.data(), count);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
    int width = 0;
    for (unsigned int i = 0; i < glyphs; ++i) {
        if (infos[i].codepoint == 0)
            return std::nullopt;
        width += advance(positions[i]);
    }
    return width + spacing_ * (static_cast<int>(g_utf8_strlen(text.data(), length)) - 1);
}

int PlainLineShaper::advance(const hb_glyph_position_t& position) const {
    return rounds_ ? PANGO_UNITS_ROUND(position.x_advance) : position.x_advance;
}

void PlainLineShaper::characterWidths(std::string_view text) {
    widths_.assign(static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size()))), 0);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, nullptr);
    std::size_t character = 0;
    unsigned int byte = 0;
    for (unsigned int glyph = 0; glyph < glyphs;) {
        const unsigned int cluster = infos[glyph].cluster;
        int width = 0;
        for (; glyph < glyphs && infos[glyph].cluster == cluster; ++glyph)
            width += advance(positions[glyph]);
        const unsigned int end = glyph < glyphs ? infos[glyph].cluster : static_cast<unsigned int>(text.size());
        character += static_cast<std::size_t>(g_utf8_strlen(text.data() + byte, cluster - byte));
        const auto count = static_cast<std::size_t>(g_utf8_strlen(text.data() + cluster, end - cluster));
        for (std::size_t each = 0; each < count; ++each)
            widths_[character + each] = width / static_cast<int>(count);
        widths_[character + count - 1] += width % static_cast<int>(count);
        character += count;
        byte = end;
    }
}

// Breaks the text shaped last line by line as a layout fills its lines: each line takes the text
// up to the last break between words at which it fits, a space ending a line not counting; a
// line with no such break would cut a word, which is left to the layout.
std::optional<int> PlainLineShaper::lineCount(int width) const {
    const int characters = static_cast<int>(widths_.size());
    const auto white = [&](int at) { return breaks_[static_cast<std::size_t>(at)].is_white != 0; };
    const auto spaceBefore = [&](int at) { return at > 0 && white(at - 1) ? -widths_[static_cast<std::size_t>(at - 1)] : 0; };
    int lines = 1;
    for (int start = 0;; ++lines) {
        int rest = 0;
        for (int at = start; at < characters; ++at)
            rest += widths_[static_cast<std::size_t>(at)];
        if (rest + spaceBefore(characters) <= width || characters - start == 1)
            return lines;
        int taken = characters - start, takenWidth = rest, takenSpace = spaceBefore(characters), filled = 0;
        for (int at = start; at < characters; ++at) {
            const int space = at > start ? spaceBefore(at) : 0;
            const int reach = std::min(filled + space, filled);
            if (reach > width && taken < characters - start && (takenWidth + takenSpace <= width || reach > takenWidth + takenSpace))
                break;
            if (at > start && breaks_[static_cast<std::size_t>(at)].is_line_break) {
                taken = at - start;
                takenWidth = filled;
                takenSpace = space;
            }
            filled += widths_[static_cast<std::size_t>(at)];
        }
        const PangoLogAttr& cut = breaks_[static_cast<std::size_t>(start + taken)];
        if (taken == characters - start || takenWidth + takenSpace > width || cut.break_inserts_hyphen ||
            cut.break_removes_preceding)
            return std::nullopt;
        start += taken;
    }
}

} // namespace lumvane
