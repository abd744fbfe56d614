/*
 * Checks the table reader from raw text up to filled objects. Text is split into rows of fields,
 * which a caller takes as a list, as a map keyed by one column, or as objects whose fields are
 * matched by header name. The list and map forms report problems in the log and return what they
 * can or nothing, while object parsing throws a CSVError carrying source, line and column. Most
 * tests build their tables in memory; the resource and component tests read from the fixture
 * assets.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "support/EngineTest.h"
#include "zelk/file_io/CSVReader.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::CSVError;
using ZELK::CSVReader;
using ZELK::CSVRow;

namespace {
enum class Mode { Easy = 0, Hard = 1 };
}  // namespace
// A cell must match one of these names exactly, including case; "hard" is refused further down.
ENGINE_ENUM(Mode, {"Easy", Mode::Easy}, {"Hard", Mode::Hard});

namespace {
// The numbers and the name start at values that no cell in the tests produces, so a field set to 0
// or to an empty text can be told from one never written.
struct Level {
    int number = -1;
    float weight = -1;
    double score = -1;
    std::string name = "unset";
    Mode mode = Mode::Easy;
    // The reader learns a type's columns from this visitor: it pairs a name, compared with the
    // header cells, with the member to fill.
    template <class V>
    void Fields(V& v) {
        v("number", number);
        v("weight", weight);
        v("score", score);
        v("name", name);
        v("mode", mode);
    }
};

// The bool stands between two supported fields, so a test can see what is filled before the
// failure and what is not.
struct WithFlag {
    std::string name;
    bool flag = false;
    int number = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("flag", flag);
        v("number", number);
    }
};

// The name becomes the source part of error messages, as in "table.csv:4:1".
std::unique_ptr<TextAsset> Table(std::string text, std::string name = "table.csv") {
    auto t = std::make_unique<TextAsset>();
    t->name = std::move(name);
    t->text = std::move(text);
    return t;
}

std::vector<std::vector<std::string>> Fields(const std::vector<CSVRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const CSVRow& r : rows) out.push_back(r.fields);
    return out;
}

using Lines = std::vector<std::vector<std::string>>;

class CSVReading : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        return o;
    }
};
}  // namespace

TEST_F(CSVReading, LinesEndAtLineFeedsOnlyAndFieldsAtEveryComma) {
    struct Case {
        std::string text;
        char16_t comma;
        bool keepHeader;
        Lines rows;
    };
    const Case cases[] = {
        {"a,b\nc,d\n", u',', false, {{"c", "d"}, {""}}},
        {"a,b\nc,d\n", u',', true, {{"a", "b"}, {"c", "d"}, {""}}},
        {"a,b\r\nc,d\r\n", u',', true, {{"a", "b\r"}, {"c", "d\r"}, {""}}},
        {"h\n1|000,x", u'|', false, {{"1,000", "x"}}},
        {"h\n1|000,x", u',', false, {{"1|000", "x"}}},
        {"h\n\"a,b\",c", u',', false, {{"\"a", "b\"", "c"}}},
        {"h\n,,", u',', false, {{"", "", ""}}},
        {"h\n\n\nx", u',', false, {{""}, {""}, {"x"}}},
        {"", u',', true, {{""}}},
        {"", u',', false, {}},
        {"only header", u',', false, {}},
        {"h\n9\xC2\xA6"
         "5",
         u'\u00A6',
         false,
         {{"9,5"}}},
        {"h\n\xE2\x80\xA2x\xE2\x80\xA2", u'\u2022', false, {{",x,"}}},
    };
    for (const Case& c : cases) {
        auto t = Table(c.text);
        EXPECT_EQ(Fields(CSVReader::ReadCSVAsset(*t, c.comma, c.keepHeader)), c.rows) << "text: " << c.text;
    }
}

TEST_F(CSVReading, TheMapFormKeysEveryLineAfterTheFirstByOneField) {
    // The table is a temporary that is gone after this statement; the map can outlive it because
    // its rows hold their own strings.
    auto map = CSVReader::ReadCSVAsset(*Table("id,name\n7,seven\n8,eight|more"), 0, u'|');
    ASSERT_EQ(map.size(), 2u);
    EXPECT_THAT(map["7"].fields, ElementsAre("7", "seven"));
    EXPECT_THAT(map["8"].fields, ElementsAre("8", "eight,more"));
    // Keyed by the second column, the same kind of line is found under its name.
    EXPECT_THAT(CSVReader::ReadCSVAsset(*Table("id,name\n7,seven"), 1, u',')["seven"].fields,
                ElementsAre("7", "seven"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(CSVReading, ARepeatedKeyOrAShortLineAbandonsTheMapWithItsPlace) {
    struct Case {
        std::string text;
        int keyIndex;
        std::string error;
    };
    const Case cases[] = {
        {"id,name\na,1\nb,2\na,3", 0, "table.csv:4:1: key \"a\" occurs twice"},
        {"id,name\na,1\nb,2\nc,3", 1, ""},
        {"id,name\n1,a\n2,a", 1, "table.csv:3:3: key \"a\" occurs twice"},
        {"id,name\na,1\nb", 1, "table.csv:3:2: line has 1 fields, too few for key column 1"},
        {"id,name\na,1\n", 0, ""},
        {"id,name\na,1\n", 1, "table.csv:3:1: line has 1 fields, too few for key column 1"},
        {"id,name\na,1", -1, "table.csv:2:4: line has 2 fields, too few for key column -1"},
    };
    for (const Case& c : cases) {
        // The log gathers messages across cases, so it is emptied for each one.
        log.Clear();
        auto map = CSVReader::ReadCSVAsset(*Table(c.text), c.keyIndex, u',');
        if (c.error.empty()) {
            EXPECT_FALSE(map.empty()) << c.text;
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << c.text;
        } else {
            EXPECT_TRUE(map.empty()) << c.text;
            EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(c.error)) << c.text;
        }
    }
}

TEST_F(CSVReading, HeaderCellsNameTheFieldsOfNewObjects) {
    auto t = Table("number,weight,score,name,unknown,mode\n3,2.5,1e3,Ann|Lee,zzz,Hard\nabc,x, 7 ,,,Easy\n");
    // Five elements to begin with, to show that parsing replaces the list's content and does not
    // add to it.
    std::vector<Level> list(5);
    // The trailing line feed leaves a last line with one field, shorter than the header.
    EXPECT_THROW(CSVReader::Parse_toClassWithBasicConstructor(list, *t), CSVError);

    // The same table without the final line feed, so every row is as long as the header.
    auto ok = Table("number,weight,score,name,unknown,mode\n3,2.5,1e3,Ann|Lee,zzz,Hard\nabc,x, 7 ,,,Easy");
    CSVReader::Parse_toClassWithBasicConstructor(list, *ok);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].number, 3);
    EXPECT_FLOAT_EQ(list[0].weight, 2.5f);
    EXPECT_DOUBLE_EQ(list[0].score, 1000.0);
    EXPECT_EQ(list[0].name, "Ann,Lee");
    EXPECT_EQ(list[0].mode, Mode::Hard);
    EXPECT_EQ(list[1].number, 0) << "an integer column holding abc sets 0";
    // Text that is not a number sets 0 without an error, unlike an unknown enumeration name, which
    // throws.
    EXPECT_EQ(list[1].weight, 0.0f);
    EXPECT_DOUBLE_EQ(list[1].score, 7.0) << "blanks around a number are allowed";
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(list[1].mode, Mode::Easy);
    EXPECT_TRUE(log.Lines().empty()) << "a header cell naming no field is skipped without a message";
}

TEST_F(CSVReading, ObjectParsingFailuresNameThePlaceAndKeepWhatWasFilled) {
    struct Case {
        std::string text;
        std::string what;
        int line;
        int column;
    };
    // The column is where the offending cell starts, so "Medium" in "2,Medium" is at 3; a short
    // line is reported just past its end. In the last case the carriage return belongs to the
    // cell, so a table with CR LF line ends fails when its last column is an enumeration.
    const Case cases[] = {
        {"number,mode\n1,Easy\n2,Medium",
         "table.csv:3:3: \"Medium\" names no value of the enumeration of field \"mode\"", 3, 3},
        {"number,mode\n1,Easy\n2,hard",
         "table.csv:3:3: \"hard\" names no value of the enumeration of field \"mode\"", 3, 3},
        {"number,mode\n1,Easy\n2", "table.csv:3:2: line has 1 fields, the header 2", 3, 2},
        {"number,mode\n1,Easy\r",
         "table.csv:2:3: \"Easy\r\" names no value of the enumeration of field \"mode\"", 2, 3},
    };
    for (const Case& c : cases) {
        std::vector<Level> list;
        try {
            CSVReader::Parse_toClassWithBasicConstructor(list, c.text, "table.csv");
            ADD_FAILURE() << "no failure for " << c.text;
        } catch (const CSVError& e) {
            EXPECT_EQ(e.what(), c.what);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.source(), "table.csv");
        }
    }

    std::vector<WithFlag> list;
    try {
        CSVReader::Parse_toClassWithBasicConstructor(list, "name,flag,number\nA,1,5\nB,0,6", "flags.csv");
        ADD_FAILURE() << "a bool field is not a supported kind";
    } catch (const CSVError& e) {
        EXPECT_EQ(e.message(), "unsupported format in parser!");
        EXPECT_EQ(e.line(), 1);
        EXPECT_EQ(e.column(), 6);
    }
    ASSERT_EQ(list.size(), 2u) << "every new object stays in the list";
    EXPECT_EQ(list[0].name, "A") << "columns before the failing one are filled";
    // The second row has its name although the flag column failed, so objects are filled column by
    // column over all rows, not row by row.
    EXPECT_EQ(list[1].name, "B");
    EXPECT_EQ(list[0].number, 0) << "columns after it are not";
}

TEST_F(CSVReading, ResourcesAreReadFromTheAssetFolder) {
    // The same file is read twice. With the bar as substitute the last field becomes "eight,more";
    // with a comma it stays "eight|more" and serves as the key below.
    auto rows = CSVReader::ReadFromResource("tables/CSVReader.csv", u'|');
    EXPECT_EQ(Fields(rows), (Lines{{"7", "seven"}, {"8", "eight,more"}}));
    auto map = CSVReader::ReadFromResource("tables/CSVReader.csv", 1, u',');
    EXPECT_THAT(map["eight|more"].fields, ElementsAre("8", "eight|more"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // A file that cannot be read logs an error and gives an empty result; nothing is thrown. A
    // path that climbs out of the asset folder is refused before opening.
    EXPECT_TRUE(CSVReader::ReadFromResource("tables/missing.csv", u',').empty());
    EXPECT_TRUE(CSVReader::ReadFromResource("../outside.csv", 0, u',').empty());
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("tables/missing.csv: $: cannot open \"tables/missing.csv\"",
                            "../outside.csv: $: asset path \"../outside.csv\" must stay inside assets/"));
}

TEST_F(CSVReading, TheComponentLogsEveryRowOnItsFirstFrame) {
    auto* reader = GameObject::Create("Reader")->AddComponent<CSVReader>();
    // Both fields must be set before the first frame, when the component reads the table. It skips
    // the header and logs one line for each row, each field written as # and its text.
    reader->path = "tables/CSVReader.csv";
    reader->commaCharacter = u'|';
    Frames(1);
    EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("#7 #seven ", "#8 #eight,more "));
}

// Whatever a table holds, a read gives the splitting rule's rows or a CSVError, never a crash.
TEST_F(CSVReading, HostileTablesGiveTheirRowsOrAClearError) {
    const std::string hugeField(8 << 20, 'x');
    // 50000 line feeds make 50001 lines; the first is the header, which leaves 50000 rows.
    std::string manyLines(50000, '\n');
    // The zero bytes are appended as characters, because a string built from a plain literal would
    // end at the first one.
    std::string nuls = std::string("a,b\n") + '\0' + "," + '\0' + '\0' + "\n";
    struct Case {
        const char* what;
        std::string text;
        size_t rows;  // header dropped
        size_t firstRowFields;
    };
    const Case cases[] = {
        {"a field of 8 MiB", "h\n" + hugeField, 1, 1},
        {"a line of 200 000 commas", "h\n" + std::string(200000, ','), 1, 200001},
        {"fifty thousand empty lines", manyLines, 50000, 1},
        {"NUL bytes", nuls, 2, 2},
        {"invalid UTF-8", "h\n\xFF\xFE,\xC0\xAF,\xED\xA0\x80", 1, 3},
        {"a cut multibyte substitute", "h\n\xC2", 1, 1},
        {"carriage returns only", "\r\r\r", 0, 0},
    };
    for (const Case& c : cases) {
        auto t = Table(c.text);
        // The substitute is two bytes in UTF-8, C2 A6, so the case holding a lone C2 checks that
        // half of it is not taken for a match.
        auto rows = CSVReader::ReadCSVAsset(*t, u'\u00A6', false);
        ASSERT_EQ(rows.size(), c.rows) << c.what;
        if (c.rows > 0) {
            EXPECT_EQ(rows[0].fields.size(), c.firstRowFields) << c.what;
        }
        auto map = CSVReader::ReadCSVAsset(*t, 0, u'\u00A6');
        // Fewer entries than rows are allowed, since a repeated key abandons the map: the fifty
        // thousand empty lines all share the empty key.
        EXPECT_LE(map.size(), c.rows) << c.what;
        std::vector<Level> list;
        // Either outcome is accepted here, but an error must name a place.
        try {
            CSVReader::Parse_toClassWithBasicConstructor(list, *t);
        } catch (const CSVError& e) {
            EXPECT_GT(e.line(), 0) << c.what;
            EXPECT_GT(e.column(), 0) << c.what;
        }
    }
    // U+D800 is half of a surrogate pair and no character by itself; ED A0 80 is what a naive
    // encoder would write for it, and the field must keep those bytes.
    auto lone = Table("h\n\xED\xA0\x80,a");
    EXPECT_EQ(Fields(CSVReader::ReadCSVAsset(*lone, u'\xD800', false)), (Lines{{"\xED\xA0\x80", "a"}}))
        << "a lone surrogate stands for nothing, not for its bytes";
}
