#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumvane {

// A small JSON scanner that keeps where every value stands in the text, so a document written by
// someone else can be edited by cutting byte ranges out of it while every other byte stays as it
// was. It works on raw bytes, decodes only keys and strings, and never builds numbers.
class JSONSpans {
public:
    // A half-open range of byte offsets.
    struct Span {
        std::size_t start = 0;
        std::size_t end = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    struct Member;
    struct Located;

    // A value: an object's members in text order (keys may repeat), an array's elements, a
    // string's decoded text, or a number, true, false or null, not examined further.
    struct Node {
        struct Object {
            std::vector<Member> members;
        };
        struct Array {
            std::vector<Located> elements;
        };
        struct String {
            std::string text;
        };
        struct Scalar {};
        std::variant<Object, Array, String, Scalar> value;

        const Object* asObject() const { return std::get_if<Object>(&value); }
        const Array* asArray() const { return std::get_if<Array>(&value); }
        const String* asString() const { return std::get_if<String>(&value); }
        // The value of the last member with this key, as JSON readers take it; none when absent.
        const Located* member(std::string_view key) const;
    };

    // A value with the span from its first byte to just past its last.
    struct Located {
        Node node;
        Span span;
    };

    // A member's span runs from its key's opening quote to its value's end.
    struct Member {
        std::string key;
        std::size_t start = 0;
        Located value;
        Span span() const { return {start, value.span.end}; }
    };

    // Deeper documents are refused: the scanner recurses once per level.
    static constexpr int deepestNesting = 256;

    // The one value of a whole text with nothing but white space around it; none when the text is
    // not what the scanner accepts.
    static std::optional<Located> document(std::string_view bytes);

    // The ranges to cut so that the elements at these indexes of a list disappear together with
    // their separators, in list order and not overlapping. A run of elements goes with the commas
    // and white space after it, or, when it ends the list, with those before it; when every element
    // goes, the brackets and the white space just inside them stay.
    static std::vector<Span> cuts(const std::set<std::size_t>& removing, const std::vector<Span>& elements);

    // The text without the ranges, which must not overlap.
    static std::string cut(std::string_view bytes, std::vector<Span> ranges);

private:
    struct Malformed {};

    explicit JSONSpans(std::string_view bytes) : bytes_(bytes) {}

    Located value(int depth);
    Located array(int depth);
    Located object(int depth);
    Located scalar();
    std::string string();
    void space();
    bool atEnd() const { return at_ >= bytes_.size(); }
    char peek() const { return bytes_[at_]; }
    void expect(char byte);

    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace lumvane
