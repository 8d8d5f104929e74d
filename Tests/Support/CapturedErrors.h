#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace lumvane::testing {

// What this process writes on stderr while the value lives, kept in a file: the log's lines go
// there when no journal runs.
class CapturedErrors {
public:
    explicit CapturedErrors(std::filesystem::path file) : file_(std::move(file)), saved_(::dup(2)) {
        const int into = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(into, 2);
        ::close(into);
    }
    ~CapturedErrors() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    std::string text() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path file_;
    int saved_;
};

} // namespace lumvane::testing
