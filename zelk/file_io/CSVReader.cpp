#include "zelk/file_io/CSVReader.h"

#include <charconv>
#include <exception>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/TextAsset.h"

namespace ZELK {

namespace {

// The UTF-8 bytes of one character; empty for a lone surrogate, which no UTF-8 text holds.
std::string Utf8Of(char16_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

void ReplaceAll(std::string& field, const std::string& from) {
    for (std::size_t at = field.find(from); at != std::string::npos; at = field.find(from, at + 1))
        field.replace(at, from.size(), ",");
}

// Splits every line (the first only when keepFirst) and records where each line starts.
std::vector<CSVRow> SplitLines(std::string_view text, char16_t commaCharacter,
                               std::vector<std::size_t>* starts, bool keepFirst = true) {
    const std::string substitute = commaCharacter == u',' ? std::string() : Utf8Of(commaCharacter);
    std::vector<CSVRow> rows;
    std::size_t lineStart = 0;
    if (!keepFirst) {
        std::size_t firstEnd = text.find('\n');
        if (firstEnd == std::string_view::npos) return rows;
        lineStart = firstEnd + 1;
    }
    while (true) {
        std::size_t lineEnd = text.find('\n', lineStart);
        std::string_view line = text.substr(
            lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
        CSVRow& row = rows.emplace_back();
        std::size_t fieldStart = 0;
        while (true) {
            std::size_t comma = line.find(',', fieldStart);
            row.fields.emplace_back(line.substr(
                fieldStart, comma == std::string_view::npos ? std::string_view::npos : comma - fieldStart));
            if (!substitute.empty()) ReplaceAll(row.fields.back(), substitute);
            if (comma == std::string_view::npos) break;
            fieldStart = comma + 1;
        }
        if (starts) starts->push_back(lineStart);
        if (lineEnd == std::string_view::npos) break;
        lineStart = lineEnd + 1;
    }
    return rows;
}

int ColumnIn(std::string_view text, std::size_t lineStart, std::size_t field) {
    std::size_t lineEnd = text.find('\n', lineStart);
    std::string_view line = text.substr(
        lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    std::size_t at = 0;
    for (std::size_t k = 0; k < field; ++k) {
        std::size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) return static_cast<int>(line.size()) + 1;
        at = comma + 1;
    }
    return static_cast<int>(at) + 1;
}

std::string_view TrimBlanks(std::string_view s) {
    const char* blanks = " \t\n\v\f\r";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// One leading "+" is allowed before the digits, as "-" is; anything left that does not parse is refused.
std::string_view WithoutPlus(std::string_view s) {
    if (s.empty() || s.front() != '+') return s;
    s.remove_prefix(1);
    return !s.empty() && (s.front() == '+' || s.front() == '-') ? std::string_view() : s;
}

const engine::TextAsset* LoadTable(const std::string& resourcePath) {
    try {
        const engine::TextAsset* asset = engine::LoadAsset<engine::TextAsset>(resourcePath);
        if (!asset) engine::Log::Error(resourcePath + ": $: not a text asset");
        return asset;
    } catch (const engine::LoadError& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

namespace internal {

int CSVTable::Column(std::size_t row, std::size_t field) const {
    return ColumnIn(text, lineStarts[row], field);
}

CSVTable SplitForObjects(std::string_view text, std::string source) {
    CSVTable t;
    t.source = std::move(source);
    t.text = text;
    t.rows = SplitLines(text, u'|', &t.lineStarts);
    return t;
}

bool ParseCSVInt(std::string_view text, int& out) {
    std::string_view s = WithoutPlus(TrimBlanks(text));
    if (s.empty()) return false;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool ParseCSVFloat(std::string_view text, float& out) {
    std::string_view s = WithoutPlus(TrimBlanks(text));
    if (s.empty()) return false;
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace internal

const std::string& CSVReader::TextOf(const engine::TextAsset& asset) { return asset.text; }
const std::string& CSVReader::NameOf(const engine::TextAsset& asset) {
    return asset.path.empty() ? asset.name : asset.path;
}

std::vector<CSVRow> CSVReader::ReadCSVText(std::string_view text, char16_t commaCharacter, bool keepHeader) {
    return SplitLines(text, commaCharacter, nullptr, keepHeader);
}

std::map<std::string, CSVRow> CSVReader::ReadCSVText(std::string_view text, const std::string& source,
                                                     int keyIndex, char16_t commaCharacter) {
    std::vector<std::size_t> starts;
    std::vector<CSVRow> rows = SplitLines(text, commaCharacter, &starts);
    std::map<std::string, CSVRow> table;
    for (std::size_t j = 1; j < rows.size(); ++j) {
        const int line = static_cast<int>(j) + 1;
        if (keyIndex < 0 || static_cast<std::size_t>(keyIndex) >= rows[j].fields.size()) {
            engine::Log::Error(CSVError(source, line, ColumnIn(text, starts[j], rows[j].fields.size()),
                                        "line has " + std::to_string(rows[j].fields.size()) +
                                            " fields, too few for key column " + std::to_string(keyIndex))
                                   .what());
            return {};
        }
        const std::string& key = rows[j].fields[static_cast<std::size_t>(keyIndex)];
        if (table.count(key)) {
            engine::Log::Error(CSVError(source, line,
                                        ColumnIn(text, starts[j], static_cast<std::size_t>(keyIndex)),
                                        "key \"" + key + "\" occurs twice")
                                   .what());
            return {};
        }
        table.emplace(key, std::move(rows[j]));
    }
    return table;
}

std::vector<CSVRow> CSVReader::ReadCSVAsset(const engine::TextAsset& asset, char16_t commaCharacter,
                                            bool keepHeader) {
    return ReadCSVText(asset.text, commaCharacter, keepHeader);
}

std::map<std::string, CSVRow> CSVReader::ReadCSVAsset(const engine::TextAsset& asset, int keyIndex,
                                                      char16_t commaCharacter) {
    return ReadCSVText(asset.text, NameOf(asset), keyIndex, commaCharacter);
}

std::vector<CSVRow> CSVReader::ReadFromResource(const std::string& resourcePath, char16_t commaCharacter) {
    const engine::TextAsset* asset = LoadTable(resourcePath);
    return asset ? ReadCSVAsset(*asset, commaCharacter, false) : std::vector<CSVRow>{};
}

std::map<std::string, CSVRow> CSVReader::ReadFromResource(const std::string& resourcePath, int keyIndex,
                                                          char16_t commaCharacter) {
    const engine::TextAsset* asset = LoadTable(resourcePath);
    return asset ? ReadCSVAsset(*asset, keyIndex, commaCharacter) : std::map<std::string, CSVRow>{};
}

void CSVReader::Start() {
    for (const CSVRow& row : ReadFromResource(path, commaCharacter)) {
        std::string line;
        for (const std::string& field : row.fields) line += "#" + field + " ";
        engine::Log::Info(line);
    }
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CSVReader);
