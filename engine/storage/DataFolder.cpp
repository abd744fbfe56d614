#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

fs::path DefaultFolder() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / DataFolder::kAppFolder;
    fs::path home = HomeFolder();
    if (home.empty())
        throw std::runtime_error("no data folder: neither HOME nor XDG_DATA_HOME is set; pass --data-dir");
    return home / ".local" / "share" / DataFolder::kAppFolder;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& overrideFolder, bool create) {
    fs::path folder = overrideFolder.empty() ? DefaultFolder() : overrideFolder;
    std::error_code ec;
    folder = fs::absolute(folder, ec).lexically_normal();
    if (ec) throw std::runtime_error("data folder " + folder.string() + ": " + ec.message());
    if (!create) return folder;
    fs::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("data folder " + folder.string() + " cannot be created: " + ec.message());
    if (!fs::is_directory(folder, ec))
        throw std::runtime_error("data folder " + folder.string() + " is not a folder");
    return folder;
}

}  // namespace engine
