#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/entry.h>

#include "Lumvane/Sheets/NameSheetFrame.h"
#include "LumvaneCore/Sessions/SessionNaming.h"

namespace lumvane {

// Renames one session: its given name in the field, selected, and its automatic name as the grey
// words while the field is empty. It answers the raw text and changes nothing itself; the caller
// holds the sheet until the answer has come. One sheet serves one opening. Main thread only.
class SessionNameSheet : public std::enable_shared_from_this<SessionNameSheet> {
public:
    using Answer = std::function<void(std::optional<std::string>)>;

    static std::shared_ptr<SessionNameSheet> make(SessionNaming naming);
    SessionNameSheet(const SessionNameSheet&) = delete;
    SessionNameSheet& operator=(const SessionNameSheet&) = delete;

    // `then` runs exactly once, on a later turn after the sheet ended: with the typed text, or with
    // none after Escape, when the covered window went or when the sheet object is gone by then.
    void show(Gtk::Window& over, Answer then);

    const SessionNaming& naming() const { return naming_; }
    NameSheetFrame& frame() { return frame_; }

private:
    explicit SessionNameSheet(SessionNaming naming);

    SessionNaming naming_;
    Gtk::Entry field_;
    NameSheetFrame frame_; // goes before the field it holds
};

} // namespace lumvane
