#pragma once

#include <string>
#include <vector>

#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane::testing {

// A claude session whose row title is "t" and its number, in a folder of its own.
inline Session session(std::uint8_t number) {
    const std::string n = std::to_string(number);
    return Session(id(number), SessionKind::claude, "/work/s" + n, "t" + n);
}

// Project ids count from 101, so they never meet the session ids.
inline Project project(std::uint8_t number) {
    const std::string n = std::to_string(number);
    return Project(id(static_cast<std::uint8_t>(100 + number)), "/work/p" + n, "P" + n, Project::defaultIcon,
                   Project::defaultColour);
}

inline ProjectSessions group(std::uint8_t project, const std::vector<std::uint8_t>& sessions) {
    std::vector<Session> members;
    for (const auto number : sessions) members.push_back(session(number));
    return ProjectSessions(testing::project(project), members);
}

// Four projects: the first with two sessions, the second with none, then three and one.
inline std::vector<ProjectSessions> fourGroups() {
    return {group(1, {1, 2}), group(2, {}), group(3, {3, 4, 5}), group(4, {6})};
}

// Tree ids count from 201.
inline PaneTree tree(std::uint8_t number, PaneTree::Node root, std::uint8_t focus) {
    return PaneTree(id(static_cast<std::uint8_t>(200 + number)), std::move(root), id(focus));
}

} // namespace lumvane::testing
