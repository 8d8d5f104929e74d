/*
 * Shows GTK's native folder dialog and passes its response on as a path or none.
 */
#include "Lumvane/Shell/FolderChooser.h"

#include <giomm/file.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>

namespace lumvane {

namespace {

class DesktopFolderChooser : public FolderChooser {
public:
    void choose(Gtk::Window& over, const std::string& startingIn, Answer then) override {
        dialog_ = Gtk::FileChooserNative::create("New project", over, Gtk::FileChooser::Action::SELECT_FOLDER,
                                                 "Open", "Cancel");
        dialog_->set_modal(true);
        dialog_->set_current_folder(Gio::File::create_for_path(startingIn));
        // The handler captures this chooser, so the chooser must outlive an open dialog. A
        // response other than ACCEPT leaves the folder empty, which is how cancelling is reported.
        dialog_->signal_response().connect([this, then = std::move(then)](int response) {
            std::optional<std::string> folder;
            if (response == Gtk::ResponseType::ACCEPT)
                if (const auto file = dialog_->get_file())
                    folder = file->get_path();
            dialog_->hide();
            then(folder);
        });
        dialog_->show();
    }

private:
    // GTK does not keep a native dialog alive for its caller, so this reference must last until
    // the response.
    Glib::RefPtr<Gtk::FileChooserNative> dialog_;
};

} // namespace

std::unique_ptr<FolderChooser> FolderChooser::desktop() { return std::make_unique<DesktopFolderChooser>(); }

} // namespace lumvane
