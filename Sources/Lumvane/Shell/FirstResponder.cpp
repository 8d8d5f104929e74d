/*
 * Finds the terminal or text widget behind a focus widget and reads its state or acts on it.
 * Terminals are tried first, and text widgets are the fallback. Copy and select-all call VTE
 * directly, paste goes through the session's view, and text widgets are driven by GTK's built-in
 * widget actions.
 */
#include "Lumvane/Shell/FirstResponder.h"

#include <gdkmm/clipboard.h>
#include <gdkmm/contentformats.h>
#include <gdkmm/display.h>
#include <gtk/gtk.h>
#include <vte/vte.h>

#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

namespace {

// Climbs from the widget through its parents first. If no emulator is among them, focus may sit on
// the session's view itself or on something beside the emulator, so the view's direct children are
// searched. Null in gives null out.
VteTerminal* emulatorHolding(Gtk::Widget* widget) {
    for (Gtk::Widget* at = widget; at != nullptr; at = at->get_parent())
        if (VTE_IS_TERMINAL(at->gobj()))
            return VTE_TERMINAL(at->gobj());
    if (TimestampedTerminalView* view = ShellWindows::terminalHolding(widget))
        for (Gtk::Widget* child = view->get_first_child(); child != nullptr; child = child->get_next_sibling())
            if (VTE_IS_TERMINAL(child->gobj()))
                return VTE_TERMINAL(child->gobj());
    return nullptr;
}

bool textHasSelection(GtkWidget* text) {
    if (GTK_IS_TEXT_VIEW(text))
        return gtk_text_buffer_get_has_selection(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)));
    // Null is allowed for both bounds; the return value alone tells whether the selection is
    // non-empty.
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(text), nullptr, nullptr);
}

bool textIsEditable(GtkWidget* text) {
    return GTK_IS_TEXT_VIEW(text) ? gtk_text_view_get_editable(GTK_TEXT_VIEW(text))
                                  : gtk_editable_get_editable(GTK_EDITABLE(text));
}

void activate(Gtk::Widget& widget, const char* action) {
    // With no text widget found, nothing is activated.
    if (Gtk::Widget* text = ShellWindows::textHolding(&widget))
        gtk_widget_activate_action(text->gobj(), action, nullptr);
}

} // namespace

CommandVerdict::Responder FirstResponder::read(Gtk::Widget* widget) {
    // A terminal is reported as editable without being asked; the text branch asks the widget.
    if (VteTerminal* terminal = emulatorHolding(widget))
        return {CommandVerdict::Responder::Kind::terminal, static_cast<bool>(vte_terminal_get_has_selection(terminal)),
                true};
    if (Gtk::Widget* text = ShellWindows::textHolding(widget))
        return {CommandVerdict::Responder::Kind::text, textHasSelection(text->gobj()), textIsEditable(text->gobj())};
    return {};
}

bool FirstResponder::clipboardHasText() {
    const auto display = Gdk::Display::get_default();
    if (!display)
        return false;
    // Only the offered formats are looked at, so nothing is transferred from the clipboard's
    // owner. Either the string type or one of the two plain-text MIME types is enough.
    const auto formats = display->get_clipboard()->get_formats();
    return formats && (formats->contain_gtype(G_TYPE_STRING) || formats->contain_mime_type("text/plain") ||
                       formats->contain_mime_type("text/plain;charset=utf-8"));
}

void FirstResponder::copy(Gtk::Widget& widget) {
    if (VteTerminal* terminal = emulatorHolding(&widget))
        vte_terminal_copy_clipboard_format(terminal, VTE_FORMAT_TEXT);
    else
        activate(widget, "clipboard.copy");
}

void FirstResponder::paste(Gtk::Widget& widget, const std::function<void(TimestampedTerminalView&)>& pasted) {
    // A session's terminal pastes by its own road, which brackets and cleans the text; it tells
    // of the bytes sent only while it still exists.
    if (TimestampedTerminalView* view = ShellWindows::terminalHolding(&widget))
        view->paste([view, pasted] {
            // The callback is a copy held by the lambda, so it does not depend on the caller's
            // reference; an empty one is skipped.
            if (pasted)
                pasted(*view);
        });
    else
        activate(widget, "clipboard.paste");
}

void FirstResponder::selectAll(Gtk::Widget& widget) {
    if (VteTerminal* terminal = emulatorHolding(&widget))
        vte_terminal_select_all(terminal);
    else
        activate(widget, "selection.select-all");
}

} // namespace lumvane
