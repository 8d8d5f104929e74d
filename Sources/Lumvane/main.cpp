#include <gtkmm/application.h>
#include <gtkmm/settings.h>

#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Shell/StandardDescriptors.h"
#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"

int main(int argc, char* argv[]) {
    lumvane::StandardDescriptors::takeClosed();
    auto application = Gtk::Application::create("app.lumvane.Lumvane", Gio::Application::Flags::NON_UNIQUE);
    application->signal_startup().connect([] {
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
        // What earlier versions left in the agent's settings and the state folder goes, once.
        lumvane::ClaudeSettings::cleanUp();
    });
    return application->make_window_and_run<lumvane::MainWindow>(argc, argv);
}
