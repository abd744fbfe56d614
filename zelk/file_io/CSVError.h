#pragma once
#include <stdexcept>
#include <string>

namespace ZELK {

// A table that cannot be read as asked: names the table, the line and the column (both 1-based; the
// column counts bytes from the start of the line to the field in question).
class CSVError : public std::runtime_error {
public:
    CSVError(std::string source, int line, int column, std::string message, const std::string& detail = "");

    const std::string& source() const { return source_; }
    int line() const { return line_; }
    int column() const { return column_; }
    // The failure itself, without the place ("unsupported format in parser!").
    const std::string& message() const { return message_; }

private:
    std::string source_;
    int line_;
    int column_;
    std::string message_;
};

}  // namespace ZELK
