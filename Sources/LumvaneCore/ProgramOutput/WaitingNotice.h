#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/ProgramOutput/StatusRecords.h"

namespace lumvane {

struct Session;
class WorkspaceList;

// Everything about the banner posted when a session starts waiting for the user, short of the
// desktop's notification service itself: why it waits, the words, whether to post at all, the
// rate limit, and the notes about the desktop's permission.
struct WaitingNotice {
    // Why a waiting session waits; it chooses the words said for the session and its banner.
    enum class Edge { permission, question, auth, finished, failed };

    static constexpr std::array allEdges{Edge::permission, Edge::question, Edge::auth, Edge::finished,
                                         Edge::failed};

    struct Words {
        std::string title;    // the project's name
        std::string subtitle; // the session's name
        std::string body;
        friend bool operator==(const Words&, const Words&) = default;
    };

    // The desktop's answer about showing banners.
    enum class Permission { allowed, notAsked, refused };

    static constexpr std::array allPermissions{Permission::allowed, Permission::notAsked, Permission::refused};

    // Permission reads are asynchronous and may finish in any order; they are numbered so that an
    // older answer arriving late never overwrites a newer one.
    struct PermissionReads {
        std::optional<Permission> latest;
        std::uint64_t issued = 0; // the number of the newest read begun
        std::uint64_t taken = 0;  // the number of the newest read whose answer was taken

        // The new read's number.
        std::uint64_t begin();
        // Whether `latest` changed; a stale answer changes nothing.
        [[nodiscard]] bool answered(std::uint64_t number, std::optional<Permission> permission);

        friend bool operator==(const PermissionReads&, const PermissionReads&) = default;
    };

    // The rate limit: at most `overall` banners in any `window`, and one per session in it. A
    // banner over the limit is dropped, not delayed. Times come from a steady clock, so a step of
    // the wall clock can neither hold banners back nor let a burst through.
    struct Ledger {
        using Clock = std::chrono::steady_clock;

        struct Ticket {
            Uuid session;
            std::uint64_t number = 0;
            friend bool operator==(const Ticket&, const Ticket&) = default;
        };
        struct Post {
            Uuid session;
            Clock::time_point at;
            friend bool operator==(const Post&, const Post&) = default;
        };

        static constexpr std::chrono::duration<double> window{10.0};
        static constexpr std::size_t overall = 3;

        std::uint64_t next = 0; // the last ticket number issued
        std::unordered_map<Uuid, std::uint64_t> current;
        std::vector<Post> posts; // oldest first
        bool bannersOn = true;

        // Turning banners off forgets every current ticket.
        void setBanners(bool on);
        // A ticket issued while banners are off is never current.
        Ticket issue(const Uuid& session);
        void withdraw(const Uuid& session);
        bool isCurrent(const Ticket& ticket) const;
        // Whether the banner may be posted now; a banner refused by the limit loses its ticket.
        [[nodiscard]] bool admit(const Ticket& ticket, Clock::time_point now);

        friend bool operator==(const Ledger&, const Ledger&) = default;
    };

    // None for a plain blocked reading and for a notice: their banner says only that the session waits.
    static std::optional<Edge> edge(const StatusRecords::Attention& attention);
    // A banner is needless only while the person is looking at the session.
    static bool shouldPost(bool appIsActive, bool isOnScreen);
    static std::string sentence(std::optional<Edge> edge);
    // "Terminal", "Codex" and "fx" for those kinds; an agent session by its title.
    static std::string name(const Session& session);
    static Words words(std::optional<Edge> edge, std::string_view session, std::string_view project);
    static Words words(std::optional<Edge> edge, const Session& session, std::string_view project);
    // The settings' line under the banner switch; `chord` is the shown key of going to a waiting
    // session, possibly empty.
    static std::string eitherWay(std::string_view chord);
    // The settings' note about the desktop's permission; none when there is nothing to say.
    static std::optional<std::string> note(Permission permission, bool bannersOn);
    // The workspace to show for a project's banner: the current one when it holds the project,
    // else the first that does.
    static std::optional<Uuid> workspace(const Uuid& holding, const WorkspaceList& workspaces);
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WaitingNotice::Words> {
    std::size_t operator()(const lumvane::WaitingNotice::Words& words) const noexcept;
};

template <>
struct std::hash<lumvane::WaitingNotice::Ledger::Ticket> {
    std::size_t operator()(const lumvane::WaitingNotice::Ledger::Ticket& ticket) const noexcept;
};
