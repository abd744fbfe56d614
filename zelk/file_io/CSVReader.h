#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "zelk/file_io/CSVError.h"
#include "zelk/file_io/CSVRow.h"

namespace engine {
class TextAsset;
}

namespace ZELK {

namespace internal {
// A table split for the object parser: "|" stands for a comma, the header is row 0.
struct CSVTable {
    std::string source;
    std::string_view text;
    std::vector<CSVRow> rows;
    std::vector<std::size_t> lineStarts;  // byte offset of each row's line in `text`

    // 1-based line and byte column of field `field` of row `row` (one past the end for a missing one).
    int Line(std::size_t row) const { return static_cast<int>(row) + 1; }
    int Column(std::size_t row, std::size_t field) const;
};
CSVTable SplitForObjects(std::string_view text, std::string source);
// As int.TryParse and float.TryParse with surrounding blanks allowed; false leaves `out` unchanged.
bool ParseCSVInt(std::string_view text, int& out);
bool ParseCSVFloat(std::string_view text, float& out);
}  // namespace internal

// Reads comma-separated text assets: lines end at line feeds only (a carriage return stays in the
// last field), fields end at every comma, with no quoting; a table carries commas inside fields by
// writing `commaCharacter` instead, which is turned back into a comma after the split.
// As a component, it writes every row of the table at `path` to the log on its first frame.
class CSVReader : public engine::Component {
public:
    std::string path;  // under assets/
    char16_t commaCharacter = u',';

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("commaCharacter", commaCharacter);
    }

    void Start() override;

    // One row per line, the first line left out unless keepHeader. A text ending in a line feed ends
    // with a row of one empty field.
    static std::vector<CSVRow> ReadCSVAsset(const engine::TextAsset& asset, char16_t commaCharacter,
                                            bool keepHeader);
    // The rows of the text asset at `resourcePath` (under assets/), header dropped. An asset that cannot
    // be loaded is an error line naming it, and no rows.
    static std::vector<CSVRow> ReadFromResource(const std::string& resourcePath, char16_t commaCharacter);
    // Every line after the first, under its field at keyIndex. A repeated key or a line too short for
    // keyIndex abandons the read: an error line naming the asset, line and column, and an empty map.
    static std::map<std::string, CSVRow> ReadCSVAsset(const engine::TextAsset& asset, int keyIndex,
                                                      char16_t commaCharacter);
    static std::map<std::string, CSVRow> ReadFromResource(const std::string& resourcePath, int keyIndex,
                                                          char16_t commaCharacter);

    // Fills `list` with one T (made by T{}) per data line; header cells name T's fields (those its
    // Fields visitor lists), and a header cell naming none is skipped. Field kinds: int (0 when the
    // text is no integer), float or double (read as a 32-bit float, 0 when no number), a named
    // enumeration (the exact value name) and text. Throws CSVError naming the place for a data line
    // shorter than the header, a text naming no enumeration value, and "unsupported format in parser!"
    // for any other field kind; the list then holds every new object, filled up to the failing column.
    template <class T>
    static void Parse_toClassWithBasicConstructor(std::vector<T>& list, const engine::TextAsset& asset);

    // The same reads on text held in memory; `source` names it in errors.
    static std::vector<CSVRow> ReadCSVText(std::string_view text, char16_t commaCharacter, bool keepHeader);
    static std::map<std::string, CSVRow> ReadCSVText(std::string_view text, const std::string& source,
                                                     int keyIndex, char16_t commaCharacter);
    template <class T>
    static void Parse_toClassWithBasicConstructor(std::vector<T>& list, std::string_view text,
                                                  const std::string& source);

private:
    static const std::string& TextOf(const engine::TextAsset& asset);
    static const std::string& NameOf(const engine::TextAsset& asset);

    // Sets the field called `name` of one object from one cell.
    template <class T>
    class CellSetter {
    public:
        CellSetter(const internal::CSVTable& table, std::size_t row, std::size_t column)
            : table_(table), row_(row), column_(column) {}
        bool found() const { return found_; }

        template <class F>
        void operator()(const char* fieldName, F& field) {
            const std::string& header = table_.rows[0].fields[column_];
            if (found_ || header != fieldName) return;
            found_ = true;
            const std::string& text = table_.rows[row_].fields[column_];
            if constexpr (std::is_same_v<F, std::int32_t>) {
                if (!internal::ParseCSVInt(text, field)) field = 0;
            } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
                float f = 0;
                field = internal::ParseCSVFloat(text, f) ? static_cast<F>(f) : F{0};
            } else if constexpr (std::is_same_v<F, std::string>) {
                field = text;
            } else if constexpr (std::is_enum_v<F>) {
                if constexpr (engine::EnumTraits<F>::known) {
                    for (const auto& [valueName, value] : engine::EnumTraits<F>::values)
                        if (valueName == text) {
                            field = value;
                            return;
                        }
                }
                throw CSVError(
                    table_.source, table_.Line(row_), table_.Column(row_, column_),
                    "\"" + text + "\" names no value of the enumeration of field \"" + header + "\"");
            } else {
                throw CSVError(
                    table_.source, table_.Line(0), table_.Column(0, column_), "unsupported format in parser!",
                    "field \"" + header + "\" is neither int, float, double, enumeration nor text");
            }
        }

    private:
        const internal::CSVTable& table_;
        std::size_t row_;
        std::size_t column_;
        bool found_ = false;
    };
};

template <class T>
void CSVReader::Parse_toClassWithBasicConstructor(std::vector<T>& list, const engine::TextAsset& asset) {
    Parse_toClassWithBasicConstructor(list, TextOf(asset), NameOf(asset));
}

template <class T>
void CSVReader::Parse_toClassWithBasicConstructor(std::vector<T>& list, std::string_view text,
                                                  const std::string& source) {
    internal::CSVTable table = internal::SplitForObjects(text, source);
    list.clear();
    const std::size_t dataRows = table.rows.size() - 1;
    for (std::size_t j = 0; j < dataRows; ++j) list.push_back(T{});
    const std::size_t columns = table.rows[0].fields.size();
    for (std::size_t j = 1; j <= dataRows; ++j)
        if (table.rows[j].fields.size() < columns)
            throw CSVError(source, table.Line(j), table.Column(j, table.rows[j].fields.size()),
                           "line has " + std::to_string(table.rows[j].fields.size()) +
                               " fields, the header " + std::to_string(columns));
    for (std::size_t i = 0; i < columns; ++i) {
        for (std::size_t j = 1; j <= dataRows; ++j) {
            CellSetter<T> setter(table, j, i);
            list[j - 1].Fields(setter);
            if (!setter.found()) break;  // no field of that name: the column is skipped
        }
    }
}

}  // namespace ZELK
