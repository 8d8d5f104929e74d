/*
 * Works out a row's name in two stages. The program's own arguments are tried first, with the
 * kernel's name as the last resort. Only if the result is a wrapper is the rest of the foreground
 * group read and searched, oldest first, for a program the table knows. The word and file name
 * helpers serve the cases where the table has no name for an argument vector.
 */
#include "LumvaneCore/Processes/ForegroundProgram.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Processes/ProgramTable.h"
#include "LumvaneCore/ProgramOutput/TerminalTitle.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

#include <algorithm>

namespace lumvane {
namespace {

bool separatesWords(char32_t c) {
    if (UnicodeText::isWhiteSpace(c))
        return true;
    const std::string_view category = UnicodeText::category(c);
    // Format characters are included, so an invisible zero-width space also ends a word.
    return category == "Zs" || category == "Zl" || category == "Zp" || category == "Cc" || category == "Cf";
}

// The file name of the first word of argv[0]: what a process that retitled itself calls itself.
std::optional<std::string> firstFileName(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return std::nullopt;
    // A path with a space is cut too: "/opt/my tool/run" gives "my".
    const auto words = ForegroundProgram::words(arguments.front());
    if (words.empty())
        return std::nullopt;
    return ForegroundProgram::fileName(words.front());
}

} // namespace

std::vector<std::string> ForegroundProgram::words(std::string_view text) {
    std::vector<std::string> words;
    std::u32string word;
    for (const char32_t c : Utf8::decode(text)) {
        if (!separatesWords(c)) {
            word.push_back(c);
            continue;
        }
        // Adjacent separators leave the word empty, so no empty words are added.
        if (!word.empty())
            words.push_back(Utf8::encode(word));
        word.clear();
    }
    if (!word.empty())
        words.push_back(Utf8::encode(word));
    return words;
}

std::optional<std::string> ForegroundProgram::fileName(std::string_view path) {
    // "/usr/bin/" gives "bin", while "/" is stripped to nothing and gives none.
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    if (path.empty())
        return std::nullopt;
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ForegroundProgram::olderFirst(const ForegroundProgram& a, const ForegroundProgram& b) {
    return a.startedAt != b.startedAt ? a.startedAt < b.startedAt : a.pid < b.pid;
}

std::string ForegroundProgram::rowName(const Arguments& arguments) const {
    if (!arguments)
        return name;
    if (auto named = ProgramTable::name(*arguments))
        return *std::move(named);
    if (const auto file = firstFileName(*arguments))
        if (auto cleaned = TerminalTitle::clean(*file))
            return *std::move(cleaned);
    return name;
}

std::string ForegroundProgram::rowName(const Members& members, const ArgumentReading& arguments) const {
    const Arguments own = arguments(pid);
    std::string answer = rowName(own);
    // Returning here spares the read of the group for a program that already has a name of its
    // own.
    if (!ProgramTable::isWrapper(answer, own))
        return answer;
    auto group = members();
    if (!group)
        return answer;
    std::vector<ForegroundProgram> others;
    std::copy_if(group->begin(), group->end(), std::back_inserter(others),
                 [&](const ForegroundProgram& member) { return member.pid != pid; });
    // Sorting makes the choice independent of the order in which the group was listed.
    std::sort(others.begin(), others.end(), olderFirst);
    for (const ForegroundProgram& member : others) {
        const Arguments vector = arguments(member.pid);
        std::optional<std::string> candidate;
        if (vector) {
            candidate = ProgramTable::name(*vector);
            if (!candidate)
                candidate = firstFileName(*vector);
        }
        // The kernel's name stands in only when the arguments yield no candidate. A member the
        // table does not know is passed over, even if it is older than a known one.
        if (const auto known = ProgramTable::program(candidate.value_or(member.name)))
            return known->name;
    }
    // No other member is known, so the wrapper's own name stays.
    return answer;
}

} // namespace lumvane

std::size_t std::hash<lumvane::ForegroundProgram>::operator()(const lumvane::ForegroundProgram& program) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, program.pid);
    lumvane::hashCombine(seed, program.startedAt);
    lumvane::hashCombine(seed, program.name);
    return seed;
}
