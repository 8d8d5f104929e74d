#include <cstdio>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/GraphicalDisplay.h"
#include "Lumvane/Shell/StandardDescriptors.h"

int main(int argc, char* argv[]) {
    lumvane::StandardDescriptors::takeClosed();
    if (const auto missing = lumvane::GraphicalDisplay::open()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    lumvane::AppDelegate delegate(Gtk::Application::create(lumvane::AppDelegate::applicationId()));
    return delegate.run(argc, argv);
}
