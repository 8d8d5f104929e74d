#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <glib-unix.h>

#include <gtkmm/application.h>
#include <gtkmm/settings.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/Notifier.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Shell/GraphicalDisplay.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/StandardDescriptors.h"
#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"

namespace {

// How often the state is written while it changes.
constexpr double stateInterval = 5.0;

// A request to end, from the session manager or a terminal, leaves as a quit does: the state is
// written and every session ended.
void quitOnSignals(Gtk::Application& application) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        g_unix_signal_add(
            signal,
            +[](gpointer data) -> gboolean {
                static_cast<Gtk::Application*>(data)->quit();
                return G_SOURCE_CONTINUE;
            },
            &application);
}

// Banners for sessions that start waiting, withdrawn when they stop; a click brings the session
// forward.
void announceWaiting(lumvane::AppModel& model, lumvane::Notifier& notifier,
                     const std::unique_ptr<lumvane::MainWindow>& window) {
    notifier.setBanners(model.settings().settings().waitingBanners);
    model.onStartedWaiting = [&model, &notifier](const lumvane::AppModel::SessionPointer& session) {
        const auto project = model.projects().projectFor(session->session.directory);
        notifier.post(lumvane::WaitingNotice::words(std::nullopt, session->session, project ? project->name : ""),
                      session->session.id);
    };
    model.onStoppedWaiting = [&notifier](const lumvane::Uuid& id) { notifier.withdraw(id); };
    notifier.onOpen = [&model, &window](const lumvane::Uuid& id) {
        if (model.select(id) && window)
            window->present();
    };
}

} // namespace

int main(int argc, char* argv[]) {
    lumvane::StandardDescriptors::takeClosed();
    if (const auto missing = lumvane::GraphicalDisplay::open()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    auto application = Gtk::Application::create("app.lumvane.Lumvane", Gio::Application::Flags::NON_UNIQUE);
    std::unique_ptr<lumvane::AppModel> model;
    std::unique_ptr<lumvane::Notifier> notifier;
    std::unique_ptr<lumvane::MainWindow> window;
    // The menu's actions are the application's; what they do is installed by their performer.
    lumvane::MenuBar menuBar(*application);
    menuBar.onAction = [&application](lumvane::Action action) {
        if (action == lumvane::Action::quit)
            application->quit();
    };
    application->signal_startup().connect([&] {
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
        // What earlier versions left in the agent's settings and the state folder goes, once.
        lumvane::ClaudeSettings::cleanUp();
        model = std::make_unique<lumvane::AppModel>();
        notifier = std::make_unique<lumvane::Notifier>(application);
        announceWaiting(*model, *notifier, window);
        model->startWritingState(stateInterval);
        quitOnSignals(*application);
    });
    application->signal_activate().connect([&] {
        if (!window) {
            window = std::make_unique<lumvane::MainWindow>(*model);
            window->showMainMenu(menuBar.mainMenuButton());
            application->add_window(*window);
        }
        window->present();
        notifier->readPermission();
    });
    application->signal_shutdown().connect([&] {
        model->writeState();
        model->endAll();
    });
    return application->run(argc, argv);
}
