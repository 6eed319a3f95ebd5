// JsonFile: bounded reads of JSON documents.
#include "platform/Files/JsonFile.h"

namespace platform {

// Brackets count only outside strings, so `{"a":["]"]}` gives 2: the quoted bracket closes
// nothing. Malformed text still gets a number, since judging the syntax is left to the parser.
std::size_t JsonFile::Depth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields exactly one character, so in `"\"["` the second quote does not
            // end the string and the bracket stays text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return limit + 1;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closer at depth 0 is passed over, because the unsigned counter would wrap to
            // a huge value.
            --depth;
        }
    }
    return deepest;
}

SafeFile::ReadResult JsonFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                    nlohmann::json& out, std::string& error) {
    // Reset first, so each failure below leaves JSON null and no document from an earlier call.
    out = nullptr;
    std::string text;
    const SafeFile::ReadResult read = SafeFile::Read(file, maxBytes, text, error);
    if (read != SafeFile::ReadResult::Read) return read;
    // Checked before parsing, so no tree is built from text that is too deep. 256 levels pass; at
    // the 257th, Depth gives 257.
    if (Depth(text, kMaxDepth) > kMaxDepth) {
        error = file.string() + ": is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return SafeFile::ReadResult::Failed;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's own prefix ("[json.exception.parse_error.101] ") says nothing to a reader.
        std::string what = e.what();
        if (const auto close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        error = file.string() + ": is not valid JSON (" + what + ")";
        out = nullptr;
        return SafeFile::ReadResult::Failed;
    }
    return SafeFile::ReadResult::Read;
}

}  // namespace platform
