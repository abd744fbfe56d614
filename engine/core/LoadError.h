#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A data file that cannot be used: names the file, the JSON path inside it and what is wrong.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string jsonPath, const std::string& message)
        : std::runtime_error(Compose(file, jsonPath, message)),
          file_(std::move(file)),
          jsonPath_(std::move(jsonPath)) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }

private:
    static std::string Compose(const std::string& file, const std::string& path, const std::string& message) {
        return file + ": " + (path.empty() ? "$" : path) + ": " + message;
    }
    std::string file_;
    std::string jsonPath_;
};

}  // namespace engine
