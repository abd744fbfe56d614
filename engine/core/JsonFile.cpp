#include "engine/core/JsonFile.h"

#include <vector>

#include "engine/core/LoadError.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Follows the parser through the document, so that an error can say where it happened.
class PathTracker {
public:
    explicit PathTracker(const std::string& file) : file_(file) {}

    bool Event(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                NextElement();
                if (stack_.size() >= static_cast<size_t>(JsonFile::kMaxDepth))
                    throw LoadError(file_, Shortened(Path()),
                                    "nested deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
                stack_.push_back({event == json::parse_event_t::array_start, 0, {}, false});
                break;
            case json::parse_event_t::key:
                stack_.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::value:
                NextElement();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                stack_.pop_back();
                break;
        }
        return true;
    }

    // Where the parser stands: the last element begun.
    std::string Path() const {
        std::string path;
        for (const Frame& f : stack_) {
            if (f.array) {
                if (f.started) path += "[" + std::to_string(f.index) + "]";
            } else if (!f.key.empty()) {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

    // Where the element the parser is reading will go.
    std::string PendingPath() const {
        if (stack_.empty() || !stack_.back().array) return Path();
        std::string path = Path();
        if (stack_.back().started) path = path.substr(0, path.rfind('['));
        size_t next = stack_.back().started ? stack_.back().index + 1 : 0;
        return path + "[" + std::to_string(next) + "]";
    }

private:
    // A path through a hundred levels reads better with its middle left out.
    static std::string Shortened(const std::string& path) {
        constexpr size_t kHead = 60, kTail = 80;
        if (path.size() <= kHead + kTail + 3) return path;
        return path.substr(0, kHead) + "..." + path.substr(path.size() - kTail);
    }

    struct Frame {
        bool array;
        size_t index;
        std::string key;
        bool started;  // an array has had its first element
    };
    void NextElement() {
        if (stack_.empty() || !stack_.back().array) return;
        Frame& f = stack_.back();
        if (f.started) ++f.index;
        f.started = true;
    }

    const std::string& file_;
    std::vector<Frame> stack_;
};

}  // namespace

json JsonFile::Parse(const std::string& text, const std::string& file) {
    PathTracker tracker(file);
    try {
        return json::parse(text, [&tracker](int, json::parse_event_t event, json& parsed) {
            return tracker.Event(event, parsed);
        });
    } catch (const json::parse_error& e) {
        throw LoadError(file, "", std::string("not valid JSON: ") + e.what());
    } catch (const json::out_of_range& e) {
        // The lexer refuses a number beyond the double range before the element exists.
        throw LoadError(file, tracker.PendingPath(), "a number outside the range of a double");
    } catch (const json::exception& e) {
        throw LoadError(file, tracker.PendingPath(), std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace engine
