#include "zelk/file_io/CSVError.h"

namespace ZELK {

CSVError::CSVError(std::string source, int line, int column, std::string message, const std::string& detail)
    : std::runtime_error(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message +
                         (detail.empty() ? "" : " (" + detail + ")")),
      source_(std::move(source)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

}  // namespace ZELK
