/*
 * Words the question from the sessions and the verb, cuts the rows to the number shown and keeps
 * count of the rest.
 */
#include "LumvaneCore/Sessions/QuitQuestion.h"

namespace lumvane {

namespace {

std::string headingFor(std::size_t count) {
    if (count == 0) return "Nothing is running now.";
    if (count == 1) return "1 session is still running.";
    return std::to_string(count) + " sessions are still running.";
}

std::string lineFor(std::size_t count, std::string_view verb) {
    // The verb opens the sentence, so "Quitting" with 2 sessions reads "Quitting ends them."
    const std::string_view ending = count == 0 ? " ends no work." : count == 1 ? " ends it." : " ends them.";
    return std::string(verb) + std::string(ending);
}

} // namespace

// Members are initialized in the order they are declared, so count must come before rows, which
// empties the list it is read from.
QuitQuestion::QuitQuestion(std::vector<Row> all, std::string_view verb)
    : count(all.size()), rows(std::move(all)), heading(headingFor(count)), line(lineFor(count, verb)) {
    if (rows.size() > shown) rows.resize(shown);
    more = count - rows.size();
}

std::optional<std::string> QuitQuestion::remainder() const {
    if (more < 1) return std::nullopt;
    return "and " + std::to_string(more) + " more";
}

} // namespace lumvane
