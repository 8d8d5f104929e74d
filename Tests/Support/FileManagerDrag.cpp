// A second program for the tests that drags files out of its window as a file manager does: it
// shows one window titled "Lumvane test files" and, when a press there is dragged, offers the
// paths given on its command line as text/uri-list, copy or move, then ends once the drag ends.

#include <string>
#include <vector>

#include <giomm/file.h>
#include <glibmm/bytes.h>
#include <gtkmm/application.h>
#include <gtkmm/dragsource.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace {

std::string uriList(const std::vector<std::string>& paths) {
    std::string list;
    for (const auto& path : paths)
        list += Gio::File::create_for_path(path)->get_uri() + "\r\n";
    return list;
}

class FilesWindow : public Gtk::Window {
public:
    explicit FilesWindow(std::string uris) : uris_(std::move(uris)) {
        set_title("Lumvane test files");
        set_default_size(200, 120);
        set_child(label_);
        auto source = Gtk::DragSource::create();
        source->set_actions(Gdk::DragAction::COPY | Gdk::DragAction::MOVE);
        source->signal_prepare().connect(
            [this](double, double) {
                return Gdk::ContentProvider::create("text/uri-list", Glib::Bytes::create(uris_.data(), uris_.size()));
            },
            false);
        source->signal_drag_end().connect([this](const Glib::RefPtr<Gdk::Drag>&, bool) { close(); });
        label_.add_controller(source);
    }

private:
    std::string uris_;
    Gtk::Label label_{"files"};
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + argc);
    auto application = Gtk::Application::create("app.lumvane.TestFiles", Gio::Application::Flags::NON_UNIQUE);
    return application->make_window_and_run<FilesWindow>(1, argv, uriList(paths));
}
