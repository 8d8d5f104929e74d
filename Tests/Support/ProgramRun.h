#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "Support/ChildProcess.h"

namespace lumvane::testing {

// A run of a built program with the environment changed as given (an empty value unsets the
// variable), what it prints on both its outputs gathered in a file. The program is not
// leak-checked: GTK's font caches live until exit, and a sanitizer's report would be part of what
// it prints.
class ProgramRun {
public:
    // Who runs the program. Root writes through permission bits, so a test run as root hands the
    // program to an ordinary account (nobody) where it must meet a folder its user cannot write;
    // what that account reads (its folders, the display's cookie) the test makes readable.
    enum class Account { own, ordinary };
    static constexpr uid_t ordinaryAccount = 65534;

    ProgramRun(const std::string& executable, const std::map<std::string, std::string>& environment,
               const std::string& outputFile, Account account = Account::own)
        : output_(outputFile), child_([&] {
              for (const auto& [name, value] : environment)
                  value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
              const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
              ::setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
              const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
              ::dup2(out, 1);
              ::dup2(out, 2);
              if (account == Account::ordinary && ::geteuid() == 0 &&
                  (::setgroups(0, nullptr) != 0 || ::setgid(ordinaryAccount) != 0 || ::setuid(ordinaryAccount) != 0))
                  ::_exit(126);
              ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
              ::_exit(127);
          }) {}

    pid_t pid() const { return child_.pid(); }
    void signal(int number) const { ::kill(child_.pid(), number); }

    std::string output() const {
        std::ifstream in(output_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool printed(const std::string& text, std::chrono::milliseconds limit) const {
        return eventually([&] { return output().find(text) != std::string::npos; }, limit);
    }

    // The exit status once the program ended within the limit; none while it still runs (a
    // program killed by a signal answers 128 + the signal).
    std::optional<int> exited(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            const int status = child_.reap(false);
            if (status >= 0)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }

private:
    std::string output_;
    ChildProcess child_;
};

} // namespace lumvane::testing
