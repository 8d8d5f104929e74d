#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Support/ChildProcess.h"

namespace lumvane::testing {

// A session bus of the test's own for the programs it starts, its socket in the given folder.
// Every account may connect, since a test may run a program as an ordinary user.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder)
        : socket_(folder / "bus"), config_(written(folder / "bus.conf", socket_)),
          daemon_(ChildProcess::running({"dbus-daemon", "--nofork", "--config-file=" + config_.string()})) {
        eventually([&] { return std::filesystem::exists(socket_); }, std::chrono::seconds(5));
        std::error_code ignored;
        std::filesystem::permissions(socket_, std::filesystem::perms::all, ignored);
    }

    std::string address() const { return "unix:path=" + socket_.string(); }

private:
    static std::filesystem::path written(const std::filesystem::path& config, const std::filesystem::path& socket) {
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << socket.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        return config;
    }

    std::filesystem::path socket_;
    std::filesystem::path config_;
    ChildProcess daemon_;
};

} // namespace lumvane::testing
