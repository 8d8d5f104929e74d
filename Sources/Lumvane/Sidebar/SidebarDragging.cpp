/*
 * Carries a session or project through drag and drop as its UUID text, under one mime type for
 * each kind. A drag source offers the text through a content provider. The receiving side gets it
 * back in one of two ways: from a typed GValue that GTK has loaded through the deserializers
 * registered here, or by reading a provider directly and asynchronously. Both ways prefer a
 * session to a project and give nothing when no text parses as a UUID.
 */
#include "Lumvane/Sidebar/SidebarDragging.h"

#include <memory>

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <glibmm/bytes.h>

#include "LumvaneCore/State/ApplicationIdentifier.h"

namespace lumvane {

const std::string& SidebarDragging::sessionType() {
    static const std::string type = std::string(applicationIdentifier) + ".session";
    return type;
}

const std::string& SidebarDragging::projectType() {
    static const std::string type = std::string(applicationIdentifier) + ".project";
    return type;
}

const std::vector<std::string>& SidebarDragging::types() {
    // The order matters: the direct read stores its texts by index in this list, so the session
    // must stay at 0 and the project at 1.
    static const std::vector<std::string> both{sessionType(), projectType()};
    return both;
}

Glib::RefPtr<Gdk::ContentProvider> SidebarDragging::item(const Carried& carried) {
    const std::string text = carried.id.uuidString();
    const auto& type = carried.kind == Carried::Kind::session ? sessionType() : projectType();
    return Gdk::ContentProvider::create(type, Glib::Bytes::create(text.data(), text.size()));
}

std::optional<SidebarDragging::Carried> SidebarDragging::carried(const std::optional<std::string>& sessionText,
                                                                 const std::optional<std::string>& projectText) {
    // A session text that does not parse is passed over rather than ending the search, so a valid
    // project text still counts.
    if (sessionText)
        if (const auto id = Uuid::parse(*sessionText))
            return Carried::session(*id);
    if (projectText)
        if (const auto id = Uuid::parse(*projectText))
            return Carried::project(*id);
    return std::nullopt;
}

namespace {

void carriedTextRead(GObject* source, GAsyncResult* result, gpointer data) {
    auto* deserializer = static_cast<GdkContentDeserializer*>(data);
    GError* error = nullptr;
    if (g_output_stream_splice_finish(G_OUTPUT_STREAM(source), result, &error) < 0) {
        // The deserializer takes ownership of the error, so it is not freed here.
        gdk_content_deserializer_return_error(deserializer, error);
        return;
    }
    auto* memory = G_MEMORY_OUTPUT_STREAM(source);
    // The stream's bytes carry no terminating zero, so they are copied into a string that has one.
    // The value takes that copy over and later frees it with the type's g_free.
    g_value_take_boxed(gdk_content_deserializer_get_value(deserializer),
                       g_strndup(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                                 g_memory_output_stream_get_data_size(memory)));
    gdk_content_deserializer_return_success(deserializer);
}

void readCarriedText(GdkContentDeserializer* deserializer) {
    GOutputStream* memory = g_memory_output_stream_new_resizable();
    g_output_stream_splice_async(memory, gdk_content_deserializer_get_input_stream(deserializer),
                                 static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                                                       G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
                                 gdk_content_deserializer_get_priority(deserializer),
                                 gdk_content_deserializer_get_cancellable(deserializer), carriedTextRead, deserializer);
    // The running splice holds its own reference to the stream, which keeps it alive until
    // carriedTextRead has run.
    g_object_unref(memory);
}

// A boxed text type that drop targets load from the mime type.
GType carriedValueType(const char* name, const std::string& mimeType) {
    // A type name can be registered only once in a process, so callers keep the result in a
    // static. Until the first call GTK has no deserializer of ours for the mime type.
    const GType made = g_boxed_type_register_static(
        name, [](gpointer text) -> gpointer { return g_strdup(static_cast<char*>(text)); }, g_free);
    gdk_content_register_deserializer(mimeType.c_str(), made, readCarriedText, nullptr, nullptr);
    return made;
}

std::optional<Uuid> carriedID(const GValue* value, GType type) {
    // The type check comes first because reading a boxed pointer is valid only for a value of a
    // boxed type; it also tells a session from a project, as both hold plain text.
    if (value == nullptr || !G_VALUE_HOLDS(value, type))
        return std::nullopt;
    const auto* text = static_cast<const char*>(g_value_get_boxed(value));
    return text == nullptr ? std::nullopt : Uuid::parse(text);
}

} // namespace

GType SidebarDragging::sessionValueType() {
    static const GType type = carriedValueType("LumvaneCarriedSession", sessionType());
    return type;
}

GType SidebarDragging::projectValueType() {
    static const GType type = carriedValueType("LumvaneCarriedProject", projectType());
    return type;
}

std::optional<Uuid> SidebarDragging::project(const GValue* value) { return carriedID(value, projectValueType()); }

std::optional<SidebarDragging::Carried> SidebarDragging::carried(const GValue* value) {
    if (const auto session = carriedID(value, sessionValueType()))
        return Carried::session(*session);
    if (const auto project = SidebarDragging::project(value))
        return Carried::project(*project);
    return std::nullopt;
}

namespace {

// One read of a provider: each of the list's types it offers, the session's first.
struct Reading {
    Glib::RefPtr<Gdk::ContentProvider> content;
    std::function<void(std::optional<SidebarDragging::Carried>)> then;
    // The index of the type being read, in both types() and texts; it moves on only once that type
    // is done with.
    std::size_t next = 0;
    std::optional<std::string> texts[2];
    GOutputStream* stream = nullptr;
};

void readNext(std::unique_ptr<Reading> reading);

void written(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back the ownership that readNext released to the pending write, so the reading is
    // freed on every path from here.
    std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
    // A failed write leaves this type's text unset, and the chain still goes on to the next type.
    if (gdk_content_provider_write_mime_type_finish(GDK_CONTENT_PROVIDER(source), result, nullptr)) {
        auto* memory = G_MEMORY_OUTPUT_STREAM(reading->stream);
        reading->texts[reading->next] = std::string(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                                                    g_memory_output_stream_get_data_size(memory));
    }
    g_object_unref(reading->stream);
    reading->stream = nullptr;
    ++reading->next;
    readNext(std::move(reading));
}

// Starts at most one write and returns; its callback calls this again. With only a project
// offered, index 0 is skipped, index 1 is written, and the next call finds index 2 and reports the
// result.
void readNext(std::unique_ptr<Reading> reading) {
    const auto& types = SidebarDragging::types();
    while (reading->next < types.size()) {
        const std::string& type = types[reading->next];
        if (reading->content && reading->content->ref_formats()->contain_mime_type(type)) {
            reading->stream = g_memory_output_stream_new_resizable();
            // The callback is a C function that can carry only a raw pointer, so ownership leaves
            // the unique_ptr until the write has finished.
            Reading* held = reading.release();
            gdk_content_provider_write_mime_type_async(held->content->gobj(), type.c_str(), held->stream,
                                                       G_PRIORITY_DEFAULT, nullptr, written, held);
            return;
        }
        ++reading->next;
    }
    reading->then(SidebarDragging::carried(reading->texts[0], reading->texts[1]));
}

} // namespace

void SidebarDragging::read(const Glib::RefPtr<Gdk::ContentProvider>& content,
                           std::function<void(std::optional<Carried>)> then) {
    auto reading = std::make_unique<Reading>();
    reading->content = content;
    reading->then = std::move(then);
    // With a null provider, or one offering neither type, the callback runs with nothing before
    // this call returns; otherwise it runs after the last write has finished.
    readNext(std::move(reading));
}

} // namespace lumvane
