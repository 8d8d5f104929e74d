#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gdkmm/clipboard.h>
#include <gdkmm/event.h>

#include "Lumvane/Engine/TerminalView.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Panes/PaneFocus.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// The terminal of one session as the application shows it: the engine's view, painted from the
// surface palette, drawn in the terminal font of the settings, pasting through the program's
// bracketed mode and never through the emulator's own paste. A press that its pane spends on
// selecting the session (a focusing click) never reaches the emulator, nor do the drags and the
// release of that button: no selection starts and the program gets no mouse report.
class TimestampedTerminalView : public TerminalView {
public:
    // The one way views are made: painted from the surface palette now and whenever it changes.
    static std::shared_ptr<TimestampedTerminalView> lumvane();

    ~TimestampedTerminalView() override;

    // Asked at every mouse-button press; true when the press goes to selecting the pane's session.
    std::function<bool()> onFocusRequest;

    // The family at normal weight when it is an installed monospaced one, else the system's
    // monospaced font. The
    // emulator lays out its grid again for the new cells and the program is told the new size.
    void setFont(TerminalTextSize size, const std::optional<std::string>& family);

    // The size of one character cell as the panes are measured in: the natural size of the present
    // grid shared among its columns (at least 2) and rows (at least 1).
    lumvane::Size cell() const;

    // The size the model wants the view at; none until it wants one. The emulator takes its grid
    // from its allocation, so the view is not sized here: its container allocates it at the target.
    const std::optional<lumvane::Size>& target() const { return target_; }
    // Keeps a new target and asks for a new allocation; a size equal to the target, or to the
    // allocation before any target, leaves the view alone. Whether the target changed.
    bool resizeTo(lumvane::Size size);

    // Sends the clipboard's text (or, for an image alone, an empty bracketed paste) to the program.
    // The clipboard answers later: `sent` runs once the bytes went out, and never once the view is
    // gone or the clipboard offered nothing to send.
    void paste(std::function<void()> sent = {});
    // The same for the primary selection (a middle click).
    void pastePrimary();

protected:
    TimestampedTerminalView();

private:
    void pasteFrom(const Glib::RefPtr<Gdk::Clipboard>& clipboard, std::function<void()> sent);
    bool mouse(const Glib::RefPtr<const Gdk::Event>& event);
    bool pressed(int button, const Glib::RefPtr<const Gdk::Event>& event);
    bool moved(const Glib::RefPtr<const Gdk::Event>& event) const;

    PaneFocus::Click focusingClick_;
    std::optional<lumvane::Size> target_;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true); // for the clipboard's late answers
};

} // namespace lumvane
