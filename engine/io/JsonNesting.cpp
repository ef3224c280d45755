/*
 * Scans the raw text once, tracking bracket depth and whether it is inside a string, and stops at
 * the first bracket that goes too deep.
 */
#include "engine/io/JsonNesting.h"

namespace engine {

std::optional<std::string> JsonNestingProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // In "a\"[" the escaped quote leaves the string open, so the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
            case '[':
                if (++depth > maxDepth)
                    return "nested more than " + std::to_string(maxDepth) + " levels deep (at byte " + std::to_string(i) + ")";
                break;
            case '}':
            case ']':
                // A stray closer must not push the depth below zero, or later openers would be
                // undercounted.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

}  // namespace engine
