#pragma once
#include <stdexcept>
#include <string>

namespace ZELK {

// An XML data file or text that cannot be written or read: names the file (or the text's source), and
// the line and column (1-based) when the fault sits at a place in it.
class GXMLError : public std::runtime_error {
public:
    GXMLError(std::string file, int line, int column, const std::string& message);

    const std::string& file() const { return file_; }
    int line() const { return line_; }      // 0: not about a place in the file
    int column() const { return column_; }  // 0: not about a place in the file

private:
    std::string file_;
    int line_;
    int column_;
};

}  // namespace ZELK
