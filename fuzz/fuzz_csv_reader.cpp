// Tables of any bytes through every CSV read: the rows follow the splitting rule, failures are CSVError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "zelk/file_io/CSVReader.h"

namespace {
enum class Kind { Plain = 0, Rare = 1 };
}  // namespace
ENGINE_ENUM(Kind, {"Plain", Kind::Plain}, {"Rare", Kind::Rare});

namespace {
struct Row {
    int number = 0;
    float weight = 0;
    double score = 0;
    std::string name;
    Kind kind = Kind::Plain;
    template <class V>
    void Fields(V& v) {
        v("number", number);
        v("weight", weight);
        v("score", score);
        v("name", name);
        v("kind", kind);
    }
};

constexpr char16_t kSubstitutes[] = {u',', u'|', u'\u00A6', u'\u2022', u'\xD800', u';', u'\n', u'\0'};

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
    if (size < 1) return 0;
    const char16_t substitute = kSubstitutes[data[0] % std::size(kSubstitutes)];
    const int keyIndex = static_cast<int>(data[0] >> 4) - 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    std::vector<ZELK::CSVRow> all = ZELK::CSVReader::ReadCSVText(text, substitute, true);
    Require(all.size() == lines);
    for (const ZELK::CSVRow& row : all) Require(!row.fields.empty());
    Require(ZELK::CSVReader::ReadCSVText(text, substitute, false).size() == lines - 1);

    auto keyed = ZELK::CSVReader::ReadCSVText(text, "fuzz.csv", keyIndex, substitute);
    Require(keyed.size() <= lines - 1);

    std::vector<Row> objects;
    try {
        ZELK::CSVReader::Parse_toClassWithBasicConstructor(objects, text, "fuzz.csv");
        Require(objects.size() == lines - 1);
    } catch (const ZELK::CSVError& e) {
        Require(e.line() >= 1 && static_cast<std::size_t>(e.line()) <= lines && e.column() >= 1);
    }
    return 0;
}
