#include "zelk/file_io/GXMLError.h"

namespace ZELK {

namespace {
std::string Compose(const std::string& file, int line, int column, const std::string& message) {
    std::string place = file.empty() ? "XML text" : file;
    if (line > 0) place += ":" + std::to_string(line) + ":" + std::to_string(column);
    return place + ": " + message;
}
}  // namespace

GXMLError::GXMLError(std::string file, int line, int column, const std::string& message)
    : std::runtime_error(Compose(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column) {}

}  // namespace ZELK
