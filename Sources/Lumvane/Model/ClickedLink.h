#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

// A link the user clicked in a terminal (a detected address or a hyperlink a program wrote) goes
// through the terminal link rules before the desktop's opener sees it: program output chooses
// the text, and the opener would start whatever a file or a scheme handler names.
struct ClickedLink {
    // What to hand the opener: an http, https or mailto address as it stands, the file URI of an
    // existing file or folder that starts no program (by its name, permissions, first bytes and
    // the type the desktop reads for it), or none. base is where the shell stands,
    // home what "~" means and host this computer's name.
    static std::optional<std::string> uri(std::string_view text, const std::string& base, const std::string& home,
                                          std::string_view host);

    // Whether a file of this desktop content type runs a program or installs software when opened.
    static bool startsProgram(const std::string& contentType);

    // Opens a link clicked in a terminal whose shell last reported standing in shellFolder (home
    // when it has not said), when it may be opened; anything else is quietly left alone.
    static void open(std::string_view text, const std::optional<std::string>& shellFolder);
};

} // namespace lumvane
