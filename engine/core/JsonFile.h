#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Parses the text of a data file. Every failure is a LoadError naming the file and, where it is known,
// the JSON path: bad syntax (with line and column), a number too large for a double, nesting deeper
// than kMaxDepth (which would otherwise run the loaders, which recurse, out of stack).
class JsonFile {
public:
    // Objects and lists inside each other; our deepest files use about a dozen.
    static constexpr int kMaxDepth = 128;

    // `file` is the name the errors give (a path under assets/).
    static nlohmann::json Parse(const std::string& text, const std::string& file);
};

}  // namespace engine
