#include "LumvaneCore/ProgramOutput/ClaudeTranscript.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane::ClaudeTranscript {

namespace {

using nlohmann::json;

// Byte strings that decide, before any JSON is decoded, whether a line can matter at all: most
// lines of a long conversation are tool traffic and are never decoded.
constexpr std::string_view titled = "-title\"";
constexpr std::array<std::string_view, 2> summarised{"\"type\":\"summary\"", "\"type\": \"summary\""};
constexpr std::array<std::string_view, 2> users{"\"type\":\"user\"", "\"type\": \"user\""};
constexpr std::string_view toolResult = "\"tool_result\"";
constexpr std::array<std::string_view, 2> mainThread{"\"isSidechain\":false", "\"isSidechain\": false"};

bool containsIn(std::string_view line, std::size_t prefix, std::string_view needle) {
    return line.substr(0, prefix).find(needle) != std::string_view::npos;
}

template <std::size_t N>
bool containsAnyIn(std::string_view line, std::size_t prefix, const std::array<std::string_view, N>& needles) {
    for (auto needle : needles)
        if (containsIn(line, prefix, needle))
            return true;
    return false;
}

// The members of one transcript line that naming reads. A read member of the wrong JSON type
// makes the whole line unreadable; null counts as absent.
struct Entry {
    std::optional<std::string> type;
    std::optional<bool> isMeta;
    std::optional<bool> isSidechain;
    std::optional<std::string> role;
    std::optional<std::vector<std::string>> texts; // the message's texts, when it has a message
    std::optional<std::string> customTitle;
    std::optional<std::string> aiTitle;
    std::optional<std::string> summary;
    std::optional<std::string> leafUuid;
};

template <typename T>
bool hasType(const json& value);
template <>
bool hasType<std::string>(const json& value) { return value.is_string(); }
template <>
bool hasType<bool>(const json& value) { return value.is_boolean(); }

template <typename T>
bool member(const json& object, const char* key, std::optional<T>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    if (!hasType<T>(*found))
        return false;
    out = found->get<T>();
    return true;
}

// A message's content is either one text or an array of blocks, of which only "text" blocks
// carry text; anything else makes the line unreadable.
std::optional<std::vector<std::string>> contentTexts(const json& content) {
    if (content.is_string())
        return std::vector<std::string>{content.get<std::string>()};
    if (!content.is_array())
        return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& block : content) {
        if (!block.is_object())
            return std::nullopt;
        std::optional<std::string> type, text;
        if (!member(block, "type", type) || !member(block, "text", text))
            return std::nullopt;
        if (type == "text" && text)
            texts.push_back(*text);
    }
    return texts;
}

bool readMessage(const json& object, Entry& entry) {
    const auto message = object.find("message");
    if (message == object.end() || message->is_null())
        return true;
    if (!message->is_object() || !member(*message, "role", entry.role))
        return false;
    const auto content = message->find("content");
    if (content == message->end())
        return false;
    entry.texts = contentTexts(*content);
    return entry.texts.has_value();
}

std::optional<json> parsedObject(std::string_view line) {
    auto value = json::parse(line.begin(), line.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

std::optional<Entry> decodeEntry(std::string_view line) {
    const auto object = parsedObject(line);
    if (!object)
        return std::nullopt;
    Entry entry;
    const bool readable = member(*object, "type", entry.type) && member(*object, "isMeta", entry.isMeta) &&
                          member(*object, "isSidechain", entry.isSidechain) && readMessage(*object, entry) &&
                          member(*object, "customTitle", entry.customTitle) &&
                          member(*object, "aiTitle", entry.aiTitle) && member(*object, "summary", entry.summary) &&
                          member(*object, "leafUuid", entry.leafUuid);
    if (!readable)
        return std::nullopt;
    return entry;
}

std::optional<std::string> decodeUuid(std::string_view line) {
    const auto object = parsedObject(line);
    std::optional<std::string> uuid;
    if (!object || !member(*object, "uuid", uuid))
        return std::nullopt;
    return uuid;
}

std::optional<std::string> trimmed(std::string_view text) {
    auto result = UnicodeText::trimmingWhiteSpace(text);
    if (result.empty())
        return std::nullopt;
    return result;
}

bool isHorizontalSpace(char32_t c) { return c == U'\t' || UnicodeText::category(c) == "Zs"; }

std::string trimmedHorizontally(std::string_view text) {
    const auto points = Utf8::decode(text);
    std::size_t first = 0, last = points.size();
    while (first < last && isHorizontalSpace(points[first]))
        ++first;
    while (last > first && isHorizontalSpace(points[last - 1]))
        --last;
    return Utf8::encode(std::u32string_view(points).substr(first, last - first));
}

bool isNewline(char32_t c) {
    return (c >= U'\n' && c <= U'\r') || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

std::string firstLine(std::string_view text) {
    const auto points = Utf8::decode(text);
    std::size_t end = 0;
    while (end < points.size() && !isNewline(points[end]))
        ++end;
    return Utf8::encode(std::u32string_view(points).substr(0, end));
}

char32_t codePointAt(std::string_view text, std::size_t position) {
    return Utf8::decode(text.substr(position, 4)).front();
}

// The content of the first non-empty <name ...>content</name> element of text. The opening tag
// must be followed by ">" or white space right away, else the text holds no such element.
std::optional<std::string> element(std::string_view name, std::string_view text) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely about "literal" + std::string.
    std::string opening = "<";
    opening += name;
    std::string closing = "</";
    closing += name;
    closing += '>';
    std::size_t from = 0;
    while (true) {
        const auto open = text.find(opening, from);
        if (open == std::string_view::npos)
            return std::nullopt;
        const auto after = open + opening.size();
        if (after >= text.size())
            return std::nullopt;
        const auto next = codePointAt(text, after);
        if (next != U'>' && !UnicodeText::isWhiteSpace(next))
            return std::nullopt;
        const auto tagEnd = text.find('>', after);
        if (tagEnd == std::string_view::npos)
            return std::nullopt;
        const auto close = text.find(closing, tagEnd + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        if (close > tagEnd + 1)
            return std::string(text.substr(tagEnd + 1, close - tagEnd - 1));
        from = close + closing.size();
    }
}

bool isTagNameCharacter(char32_t c) {
    const auto category = UnicodeText::category(c);
    return c == U'_' || c == U'-' || category.front() == 'L' || category.front() == 'N';
}

// Text the agent puts into the conversation on the user's behalf (reminders, interruptions)
// rather than anything the user typed: it never names the conversation.
bool isInjected(std::string_view text) {
    if (text.starts_with("[Request interrupted by user"))
        return true;
    const auto points = Utf8::decode(text);
    if (points.size() < 2 || points[0] != U'<' || points[1] < U'a' || points[1] > U'z')
        return false;
    std::size_t at = 2;
    while (at < points.size() && isTagNameCharacter(points[at]))
        ++at;
    return at < points.size() && (points[at] == U'>' || UnicodeText::isWhiteSpace(points[at]));
}

void readPrompt(Names& names, const std::string& text) {
    std::string flat = text;
    for (auto& byte : flat)
        if (byte == '\n')
            byte = ' ';
    const auto t = trimmedHorizontally(flat);
    if (const auto name = element("command-name", t)) {
        const auto arguments = element("command-args", t);
        if (const auto given = arguments ? trimmed(*arguments) : std::nullopt)
            names.prompt = *name + " " + *given;
        else if (!names.command)
            names.command = *name;
    } else if (const auto input = element("bash-input", t)) {
        names.prompt = "! " + *input;
    } else if (!isInjected(t)) {
        names.prompt = trimmed(firstLine(text));
    }
}

void readUser(Names& names, const Entry& entry) {
    if (names.prompt || entry.isMeta == true || entry.isSidechain == true || !entry.texts || entry.role != "user")
        return;
    for (const auto& text : *entry.texts) {
        readPrompt(names, text);
        if (names.prompt)
            return;
    }
}

void readEntry(Names& names, const Entry& entry) {
    if (entry.type == "custom-title") {
        if (auto title = entry.customTitle ? trimmed(*entry.customTitle) : std::nullopt)
            names.custom = std::move(title);
    } else if (entry.type == "ai-title") {
        if (auto title = entry.aiTitle ? trimmed(*entry.aiTitle) : std::nullopt)
            names.generated = std::move(title);
    } else if (entry.type == "summary") {
        if (entry.leafUuid && entry.summary)
            if (auto summary = trimmed(*entry.summary))
                names.summaries[*entry.leafUuid] = *summary;
    } else if (entry.type == "user") {
        readUser(names, entry);
    }
}

// Reads one line and answers whether it is a main-thread line (its uuid may become the leaf).
bool readLine(Names& names, std::string_view line) {
    const bool isMainThread = containsAnyIn(line, 128, mainThread);
    const bool namesTheSession = containsIn(line, 64, titled) || containsAnyIn(line, 64, summarised);
    if (!namesTheSession &&
        (names.prompt || line.find(toolResult) != std::string_view::npos || !containsAnyIn(line, line.size(), users)))
        return isMainThread;
    if (const auto entry = decodeEntry(line))
        readEntry(names, *entry);
    return isMainThread;
}

// Closes a descriptor when the read is done, however it ends; a failed close loses nothing.
struct OpenFile {
    int descriptor;
    ~OpenFile() { ::close(descriptor); }
};

// How much of a transcript is held at once besides the line being read: a long conversation can
// run to hundreds of megabytes, and only its lines are ever needed one at a time.
constexpr std::size_t piece = std::size_t{1} << 20;

// Reads at most size bytes from the descriptor's position, a piece at a time, handing names each
// run of complete lines as soon as it is in; the bytes after the last line feed are read too but
// not consumed. A read that fails stops there. Gives the bytes consumed.
std::uint64_t readLines(int descriptor, std::uint64_t size, Names& names) {
    std::string pending;
    std::uint64_t consumed = 0;
    while (size > 0) {
        const auto held = pending.size();
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(piece, size));
        pending.resize(held + wanted);
        const auto count = ::read(descriptor, pending.data() + held, wanted);
        pending.resize(held + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return consumed;
        if (count == 0)
            break;
        size -= static_cast<std::uint64_t>(count);
        // Only the bytes just read can hold a new line feed.
        const auto feed = std::string_view(pending).substr(held).rfind('\n');
        if (feed == std::string_view::npos)
            continue;
        const auto lines = held + feed + 1;
        consumed += names.read(std::string_view(pending).substr(0, lines));
        pending.erase(0, lines);
    }
    names.read(pending);
    return consumed;
}

} // namespace

std::optional<std::string> Names::firstPrompt() const { return prompt ? prompt : command; }

std::optional<std::string> Names::summary() const {
    if (!leaf)
        return std::nullopt;
    const auto found = summaries.find(*leaf);
    if (found == summaries.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> Names::title() const {
    if (custom)
        return custom;
    if (generated)
        return generated;
    if (auto text = summary())
        return text;
    return firstPrompt();
}

std::size_t Names::read(std::string_view bytes) {
    std::optional<std::string_view> lastMainThread;
    std::size_t consumed = 0;
    while (consumed < bytes.size()) {
        const auto end = bytes.find('\n', consumed);
        const auto line = bytes.substr(consumed, end == std::string_view::npos ? std::string_view::npos : end - consumed);
        if (readLine(*this, line))
            lastMainThread = line;
        if (end == std::string_view::npos)
            break;
        consumed = end + 1;
    }
    if (lastMainThread)
        if (auto uuid = decodeUuid(*lastMainThread))
            leaf = std::move(uuid);
    return consumed;
}

Reader::Reader(std::filesystem::path transcript) : transcript(std::move(transcript)) {}

void Reader::read() {
    // Non-blocking, so that a pipe put in the transcript's place cannot hold the main thread; and a
    // terminal put there must not become the application's controlling terminal.
    const int descriptor = ::open(transcript.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return;
    const OpenFile opened{descriptor};
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const auto length = ::lseek(opened.descriptor, 0, SEEK_END);
    if (length < 0)
        return;
    // The offset counts bytes of the file read last: in a file renamed over it, or in one cut
    // shorter, it points nowhere in particular.
    const File now{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    if ((file && *file != now) || static_cast<std::uint64_t>(length) < offset) {
        offset = 0;
        names = Names{};
    }
    file = now;
    if (static_cast<std::uint64_t>(length) == offset)
        return;
    if (::lseek(opened.descriptor, static_cast<off_t>(offset), SEEK_SET) < 0)
        return;
    // No further than the length just learned: a file that keeps growing while it is read is
    // read on at the next call, not chased here.
    offset += readLines(opened.descriptor, static_cast<std::uint64_t>(length) - offset, names);
}

std::filesystem::path projectsFolder(const std::filesystem::path& home) { return home / ".claude" / "projects"; }

std::optional<std::filesystem::path> find(const Uuid& sessionId, const std::filesystem::path& folder) {
    const auto fileName = sessionId.shownText() + ".jsonl";
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        if (entry.path().filename().string().starts_with('.'))
            continue;
        std::error_code entryError;
        if (!entry.is_directory(entryError) || entryError)
            continue;
        const auto candidate = entry.path() / fileName;
        if (std::filesystem::exists(candidate, entryError))
            return candidate;
    }
    // A listing that breaks off part way counts as failed, like one that never started.
    return std::nullopt;
}

std::optional<std::string> titleAt(const std::filesystem::path& transcript) {
    Reader reader(transcript);
    reader.read();
    return reader.names.title();
}

std::optional<std::string> titleIn(std::string_view bytes) {
    Names names;
    names.read(bytes);
    return names.title();
}

} // namespace lumvane::ClaudeTranscript
