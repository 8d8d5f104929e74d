// The reference Lumvane is measured against: one GTK 4 window holding one VTE terminal that runs
// the account's shell as a login shell on VTE's own spawn path, and nothing else. Its font and
// size are Lumvane's first window's, so that both draw the same cells.
//
//   BareTerminal [columns rows]    (default 120 40)

#include <gtk/gtk.h>
#include <vte/vte.h>

#include <cstdlib>
#include <string>

namespace {

struct Size {
    long columns = 120;
    long rows = 40;
};

void activate(GtkApplication* application, gpointer data) {
    const auto* size = static_cast<const Size*>(data);
    GtkWidget* window = gtk_application_window_new(application);
    GtkWidget* terminal = vte_terminal_new();
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Mono 10");
    vte_terminal_set_font(VTE_TERMINAL(terminal), font);
    pango_font_description_free(font);
    vte_terminal_set_size(VTE_TERMINAL(terminal), size->columns, size->rows);
    gtk_window_set_child(GTK_WINDOW(window), terminal);
    g_signal_connect_swapped(terminal, "child-exited", G_CALLBACK(gtk_window_destroy), window);

    const char* shell = std::getenv("SHELL");
    char* arguments[] = {const_cast<char*>(shell && *shell ? shell : "/bin/sh"), const_cast<char*>("-l"), nullptr};
    vte_terminal_spawn_async(VTE_TERMINAL(terminal), VTE_PTY_DEFAULT, nullptr, arguments, nullptr, G_SPAWN_DEFAULT,
                             nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr);
    gtk_window_present(GTK_WINDOW(window));
}

} // namespace

int main(int argc, char** argv) {
    Size size;
    if (argc == 3) {
        size.columns = std::strtol(argv[1], nullptr, 10);
        size.rows = std::strtol(argv[2], nullptr, 10);
    }
    GtkApplication* application = gtk_application_new("org.lumvane.BareTerminal", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), &size);
    char* programName[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(application), 1, programName);
    g_object_unref(application);
    return status;
}
