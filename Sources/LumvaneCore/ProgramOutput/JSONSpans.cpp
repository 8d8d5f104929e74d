/*
 * Scans JSON text into a tree of values that carry their byte spans, then turns the spans of
 * unwanted list elements into ranges and erases those from the text. document drives a recursive
 * descent: value picks a reader by the first byte, and array and object call value again, all
 * advancing the shared offset at_. A breach throws Malformed, which document turns into none.
 * Spans found by the scan go to cuts and its ranges to cut, together with the same bytes, because
 * the offsets mean nothing in another text.
 */
#include "LumvaneCore/ProgramOutput/JSONSpans.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace lumvane {

namespace {

bool isSpace(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

bool endsScalar(char byte) { return isSpace(byte) || byte == ',' || byte == ']' || byte == '}'; }

} // namespace

const JSONSpans::Located* JSONSpans::Node::member(std::string_view key) const {
    const Object* object = asObject();
    if (object == nullptr) return nullptr;
    const auto found = std::find_if(object->members.rbegin(), object->members.rend(),
                                    [&](const Member& member) { return member.key == key; });
    // The pointer leads into this node's own members, so it lasts only as long as that list stays
    // unchanged.
    return found == object->members.rend() ? nullptr : &found->value;
}

std::optional<JSONSpans::Located> JSONSpans::document(std::string_view bytes) {
    JSONSpans scanner(bytes);
    try {
        Located top = scanner.value(1);
        scanner.space();
        if (!scanner.atEnd()) return std::nullopt;
        return top;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

void JSONSpans::space() {
    while (!atEnd() && isSpace(peek())) ++at_;
}

void JSONSpans::expect(char byte) {
    if (atEnd() || peek() != byte) throw Malformed{};
    ++at_;
}

JSONSpans::Located JSONSpans::value(int depth) {
    // White space goes before a start is taken, so it stays outside the value's span.
    space();
    // The top value has depth 1 and scalars count too, so 256 nested arrays pass only when the
    // innermost is empty.
    if (atEnd() || depth > deepestNesting) throw Malformed{};
    switch (peek()) {
    case '"': {
        const std::size_t start = at_;
        std::string text = string();
        return {Node{Node::String{std::move(text)}}, {start, at_}};
    }
    case '[': return array(depth);
    case '{': return object(depth);
    default: return scalar();
    }
}

JSONSpans::Located JSONSpans::array(int depth) {
    const std::size_t start = at_++;
    Node::Array array;
    space();
    if (!atEnd() && peek() == ']') {
        ++at_;
        return {Node{std::move(array)}, {start, at_}};
    }
    while (true) {
        array.elements.push_back(value(depth + 1));
        space();
        if (atEnd()) throw Malformed{};
        const char next = bytes_[at_++];
        if (next == ']') break;
        if (next != ',') throw Malformed{};
    }
    return {Node{std::move(array)}, {start, at_}};
}

JSONSpans::Located JSONSpans::object(int depth) {
    const std::size_t start = at_++;
    Node::Object object;
    space();
    if (!atEnd() && peek() == '}') {
        ++at_;
        return {Node{std::move(object)}, {start, at_}};
    }
    while (true) {
        space();
        // Taken before string moves at_, so that the member's span begins at the opening quote.
        const std::size_t keyStart = at_;
        std::string key = string();
        space();
        expect(':');
        object.members.push_back({std::move(key), keyStart, value(depth + 1)});
        space();
        if (atEnd()) throw Malformed{};
        const char next = bytes_[at_++];
        if (next == '}') break;
        if (next != ',') throw Malformed{};
    }
    return {Node{std::move(object)}, {start, at_}};
}

JSONSpans::Located JSONSpans::scalar() {
    const std::size_t start = at_;
    while (!atEnd() && !endsScalar(peek())) ++at_;
    // Nothing was read, as in [1,] where the bracket follows the comma at once, so this refuses
    // trailing commas in arrays and missing values.
    if (at_ == start) throw Malformed{};
    return {Node{Node::Scalar{}}, {start, at_}};
}

std::string JSONSpans::string() {
    const std::size_t start = at_;
    expect('"');
    while (!atEnd() && peek() != '"') at_ += peek() == '\\' ? 2 : 1;
    // An escape advances two bytes, so an escaped quote does not end the string. A backslash as
    // the last byte takes at_ past the end, which atEnd also catches.
    if (atEnd()) throw Malformed{};
    ++at_;
    // The escapes, and what a string may hold at all, are the JSON reader's to judge.
    const std::string_view quoted = bytes_.substr(start, at_ - start);
    const auto decoded = nlohmann::json::parse(quoted.begin(), quoted.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a failed parse gives a discarded value, which is no string.
    if (!decoded.is_string()) throw Malformed{};
    return decoded.get<std::string>();
}

// In "[a, b, c]" the spans are 1-2, 4-5 and 7-8. Removing index 1 cuts 4-7 and leaves "[a, c]";
// removing 0 and 2 cuts 1-4 and 5-8 and leaves "[b]".
std::vector<JSONSpans::Span> JSONSpans::cuts(const std::set<std::size_t>& removing, const std::vector<Span>& elements) {
    const std::size_t count = elements.size();
    const auto removed = [&](std::size_t index) { return removing.contains(index); };
    // Indexes past the list are not counted, or {0, 5} on two elements would pass for removing
    // both.
    const auto removedCount = static_cast<std::size_t>(
        std::count_if(removing.begin(), removing.end(), [&](std::size_t index) { return index < count; }));
    if (removedCount == 0) return {};
    if (removedCount == count) return {{elements.front().start, elements.back().end}};
    std::vector<Span> ranges;
    for (std::size_t first = 0; first < count; ++first) {
        if (!removed(first)) continue;
        std::size_t last = first;
        while (last + 1 < count && removed(last + 1)) ++last;
        // A run that reaches the end cannot begin at 0, since removing every element returned
        // above, so first - 1 is a valid index.
        if (last + 1 < count)
            ranges.push_back({elements[first].start, elements[last + 1].start});
        else
            ranges.push_back({elements[first - 1].end, elements[last].end});
        first = last;
    }
    return ranges;
}

std::string JSONSpans::cut(std::string_view bytes, std::vector<Span> ranges) {
    // From the end backwards, so the offsets of the ranges still to cut stay valid.
    std::stable_sort(ranges.begin(), ranges.end(), [](const Span& a, const Span& b) { return a.start > b.start; });
    std::string text(bytes);
    for (const Span& range : ranges) text.erase(range.start, range.end - range.start);
    return text;
}

} // namespace lumvane
