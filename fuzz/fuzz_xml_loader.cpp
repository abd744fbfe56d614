// XML of any bytes through the loader: an object or an error naming the place; what loads writes back to
// text that loads to the same text again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "zelk/file_io/GXMLSerializer.h"

namespace {
enum class Tier { Bronze = 0, Gold = 2 };
}  // namespace
ENGINE_ENUM(Tier, {"Bronze", Tier::Bronze}, {"Gold", Tier::Gold});

namespace {
struct Slot {
    std::string label;
    int count = 0;
    std::vector<Slot> inner;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("count", count);
        v("inner", inner);
    }
};

struct SaveData {
    int level = 0;
    long long coins = 0;
    unsigned char flags = 0;
    float volume = 0;
    double balance = 0;
    bool muted = false;
    std::string name;
    Tier tier = Tier::Bronze;
    std::vector<int> scores;
    std::vector<std::string> tags;
    Slot slot;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("coins", coins);
        v("flags", flags);
        v("volume", volume);
        v("balance", balance);
        v("muted", muted);
        v("name", name);
        v("tier", tier);
        v("scores", scores);
        v("tags", tags);
        v("slot", slot);
    }
};

void Require(bool holds) {
    if (!holds) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetTerminalEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<SaveData> loaded = ZELK::GXMLSerializer::GetObjectFromXML<SaveData>(text);
    if (!loaded) return 0;
    std::optional<std::string> written;
    try {
        written = ZELK::GXMLSerializer::GetXMLString(*loaded);
    } catch (const ZELK::GXMLError&) {
        return 0;  // text XML cannot carry (a NUL, invalid UTF-8) is refused, not written
    }
    Require(written.has_value());
    for (char c : *written) Require(static_cast<unsigned char>(c) < 0x80);
    std::optional<SaveData> again = ZELK::GXMLSerializer::GetObjectFromXML<SaveData>(*written);
    Require(again.has_value());
    Require(ZELK::GXMLSerializer::GetXMLString(*again) == written);
    return 0;
}
