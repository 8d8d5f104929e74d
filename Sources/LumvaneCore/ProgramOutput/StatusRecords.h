#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "LumvaneCore/ProgramOutput/ProgramStatus.h"

namespace lumvane {

// One session's status reports, one record per reporter (the empty id path is the root
// reporter), read into whether the session waits for the user, works or idles.
struct StatusRecords {
    struct Record {
        ProgramStatus::State state = ProgramStatus::State::idle; // never clear
        std::optional<ProgramStatus::Blocker> kind;
        std::optional<int> progress;
        std::optional<std::string> title;
        std::optional<std::string> app;
        std::uint64_t touched = 0; // the counter when the record was last stored
        bool seen = false;         // the user has answered since this state began
        bool latched = false;      // kept when the shell came back in front, until the next answer
        friend bool operator==(const Record&, const Record&) = default;
    };

    // Why a waiting session waits.
    struct Attention {
        struct Blocked {
            std::optional<ProgramStatus::Blocker> kind;
            friend bool operator==(const Blocked&, const Blocked&) = default;
        };
        struct Done {
            friend bool operator==(const Done&, const Done&) = default;
        };
        struct Error {
            friend bool operator==(const Error&, const Error&) = default;
        };
        struct Notice {
            friend bool operator==(const Notice&, const Notice&) = default;
        };
        std::variant<Blocked, Done, Error, Notice> value;

        static Attention blocked(std::optional<ProgramStatus::Blocker> kind) { return {Blocked{kind}}; }
        static Attention done() { return {Done{}}; }
        static Attention error() { return {Error{}}; }
        static Attention notice() { return {Notice{}}; }
        friend bool operator==(const Attention&, const Attention&) = default;
    };

    struct Reading {
        struct Waiting {
            Attention attention;
            friend bool operator==(const Waiting&, const Waiting&) = default;
        };
        struct Working {
            friend bool operator==(const Working&, const Working&) = default;
        };
        struct Idle {
            friend bool operator==(const Idle&, const Idle&) = default;
        };
        std::variant<Waiting, Working, Idle> value;

        static Reading waiting(Attention attention) { return {Waiting{attention}}; }
        static Reading working() { return {Working{}}; }
        static Reading idle() { return {Idle{}}; }
        bool isWaiting() const { return std::holds_alternative<Waiting>(value); }
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    using Path = std::vector<std::string>;

    static constexpr std::size_t capacity = 256;

    std::map<Path, Record> records;
    bool notice = false;         // a notice came while no record existed
    std::uint64_t counter = 0;   // records stored so far
    std::uint64_t episodes = 0;  // waiting episodes begun

    // Each answers whether the reading changed, except noticed(), which answers whether the
    // notice was taken.
    [[nodiscard]] bool apply(const ProgramStatus::Report& report);
    [[nodiscard]] bool noticed();
    [[nodiscard]] bool reset();
    [[nodiscard]] bool rootEnded();
    // Drops every working and blocked record: the shell prompts again, so they are over.
    [[nodiscard]] bool promptBegan();
    // The user answered: latched records go, every other record is seen.
    [[nodiscard]] bool acknowledge();
    // The session's shell is back in front: only an unanswered finished or failed root record
    // stays, latched.
    [[nodiscard]] bool shellInFront();

    std::optional<Reading> reading() const;
    std::optional<std::string> rootTitle() const;
    // None while the root record is latched: the app that reported it is no longer in front.
    std::optional<std::string> rootApp() const;
    bool isEmpty() const { return records.empty() && !notice; }
    std::size_t count() const { return records.size(); }

    friend bool operator==(const StatusRecords&, const StatusRecords&) = default;

private:
    void store(const ProgramStatus::Report& report);
    void evictLeastRecent();
    const Record* root() const;
};

} // namespace lumvane
