/*
 * Runs a web server as a child Python process and steers it through files in a temporary folder.
 * The routes and the bytes to serve go in; the port and a request log come out. `serve` and
 * `redirect` rewrite the routes while the process runs. A `TestAuthority` must be made first for
 * https, since its certificate and key paths are passed when the process starts.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Support/ChildProcess.h"
#include "Support/FileContents.h"
#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// A certificate authority and a server certificate for the IP address 127.0.0.1, made by openssl
// for this test run only; nothing but the updater under test is told to trust the authority.
class TestAuthority {
public:
    TestAuthority() {
        const std::string at = folder_.string();
        // Joined with && so that a failing step fails the whole command. The keys have no
        // passphrase, so the server can load them unattended, and the address is a subject
        // alternative name because TLS clients look for an IP there.
        const std::string command =
            "cd '" + at + "' && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
            "-days 1 -subj /CN=LumvaneTestAuthority && "
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
            "-subj /CN=127.0.0.1 && "
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > server.ext && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 1 "
            "-extfile server.ext";
        if (std::system(("(" + command + ") >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl could not make the test authority");
    }
    std::string authority() const { return (folder_.path() / "ca.pem").string(); }
    std::string certificate() const { return (folder_.path() / "server.pem").string(); }
    std::string key() const { return (folder_.path() / "server.key").string(); }

private:
    TemporaryFolder folder_;
};

// The test's own web server on 127.0.0.1 (Tests/Support/update-server.py): https with the test
// authority's certificate, or plain http without one. Routes and files are set by the test.
class UpdateServer {
public:
    explicit UpdateServer(const TestAuthority* authority)
        : scheme_(authority ? "https" : "http"), process_(start(authority)) {
        const auto portFile = folder_.path() / "port";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(portFile)) {
            if (std::chrono::steady_clock::now() > end) throw std::runtime_error("the update server did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Read once, as soon as the file exists, and put into addresses as it stands, so it must
        // appear whole and hold only the digits.
        port_ = contents(portFile);
    }

    std::string address(const std::string& path) const { return scheme_ + "://127.0.0.1:" + port_ + path; }
    const std::string& port() const { return port_; }

    void serve(const std::string& path, const std::string& bytes, nlohmann::json route = nlohmann::json::object()) {
        // A new name for each call, file1 then file2, so serving a path again leaves the earlier
        // bytes alone. The file is closed before the routes name it.
        const std::string name = "file" + std::to_string(++files_);
        std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
        route["file"] = name;
        routes_[path] = route;
        writeRoutes();
    }
    void redirect(const std::string& path, const std::string& to) {
        routes_[path] = {{"redirect", to}};
        writeRoutes();
    }
    // How many requests have reached the server.
    std::size_t requests() const {
        // Counts one request per log line, over all paths together.
        std::istringstream log(contents(folder_.path() / "requests.log"));
        std::size_t count = 0;
        for (std::string line; std::getline(log, line);) ++count;
        return count;
    }

private:
    ChildProcess start(const TestAuthority* authority) {
        // The routes file is in place, still empty of routes, before the process starts.
        writeRoutes();
        std::vector<std::string> arguments{"python3", LUMVANE_UPDATE_SERVER, folder_.string(),
                                           (folder_.path() / "port").string()};
        if (authority) {
            arguments.push_back(authority->certificate());
            arguments.push_back(authority->key());
        }
        return ChildProcess::running(arguments);
    }
    void writeRoutes() {
        // Written aside and then renamed over the old file in one step, so a reader finds either
        // the old routes or the new, not half of them.
        std::ofstream(folder_.path() / "routes.json.part") << routes_.dump();
        std::filesystem::rename(folder_.path() / "routes.json.part", folder_.path() / "routes.json");
    }

    // `start` uses the folder and the routes while `process_` is being initialized, so both must
    // stay declared above it.
    TemporaryFolder folder_;
    nlohmann::json routes_ = nlohmann::json::object();
    std::string scheme_;
    int files_ = 0;
    ChildProcess process_;
    std::string port_;
};

} // namespace lumvane::testing
