/*
 * Fills a name field, lets the frame present it and passes on the frame's answer.
 */
#include "Lumvane/Sheets/SessionNameSheet.h"

#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

std::shared_ptr<SessionNameSheet> SessionNameSheet::make(SessionNaming naming) {
    return std::shared_ptr<SessionNameSheet>(new SessionNameSheet(std::move(naming)));
}

// naming_ is declared first, so the frame can already read its placeholder here.
SessionNameSheet::SessionNameSheet(SessionNaming naming)
    : naming_(std::move(naming)), frame_(field_, naming_.placeholder, std::string(SessionNaming::note)) {
    field_.set_text(naming_.name);
    Surfaces::accessibleLabel(field_, "Session name");
}

void SessionNameSheet::show(Gtk::Window& over, Answer then) {
    // Held weakly, so a waiting callback does not keep the sheet alive.
    frame_.show(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window* covered) {
        const auto held = sheet.lock();
        then(held && covered != nullptr ? held->frame_.answer() : std::nullopt);
    });
}

} // namespace lumvane
