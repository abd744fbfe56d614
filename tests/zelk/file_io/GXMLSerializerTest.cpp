/*
 * Checks saving objects as XML and reading them back, through files in a storage folder, through
 * full paths and through strings. Types describe themselves by a Fields visitor, and Sample
 * supplies one object with awkward values in many kinds of field for the round trips. Failures
 * take two routes: a missing file, a refused name or an unserialisable type is logged and gives no
 * object, while bad content throws a GXMLError from Save and Load but is logged by
 * GetObjectFromXML. The last test kills a writing process again and again to check that a save
 * replaces a file as a whole.
 */
#include <gmock/gmock.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "support/EngineTest.h"
#include "zelk/file_io/GXMLSerializer.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ZELK::GXMLError;
using ZELK::GXMLSerializer;
namespace fs = std::filesystem;

namespace {
enum class Tier { Bronze = 0, Gold = 2 };
}  // namespace
// Values are saved by these names, not by number, so Gold is written as "Gold" and not as 2.
ENGINE_ENUM(Tier, {"Bronze", Tier::Bronze}, {"Gold", Tier::Gold});

namespace {
// Holds a list of its own type, so the serializer has to recurse. The nesting also shows in error
// paths such as slot.inner[0].label.
struct Slot {
    std::string label;
    int count = 0;
    std::vector<Slot> inner;
    bool operator==(const Slot&) const = default;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("count", count);
        v("inner", inner);
    }
};

// One member for each kind of value under test. The bool list is worth its own member because
// std::vector<bool> packs its elements and hands out proxies, not references to bool.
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
    std::vector<bool> seen;
    Slot slot;
    bool operator==(const SaveData&) const = default;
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
        v("seen", seen);
        v("slot", slot);
    }
};

// Without a Fields method a type counts as not serializable.
struct NoFields {
    int x = 0;
};
// Has a Fields method, but its member refers to a live object, which makes the whole type
// unserialisable.
struct WithHandle {
    Ref<GameObject> target;
    template <class V>
    void Fields(V& v) {
        v("target", target);
    }
};

SaveData Sample() {
    SaveData d;
    d.level = -7;
    // Beyond the range of 32 bits. The flags value below does not fit a signed char, and 0.1f and
    // 1/3 have no exact binary form, so they come back equal only if enough digits are written.
    d.coins = 9000000000LL;
    d.flags = 200;
    d.volume = 0.1f;
    d.balance = 1.0 / 3.0;
    d.muted = true;
    // Markup characters, letters outside ASCII, blanks, a control character and a CR LF pair,
    // which an XML parser turns into a single line feed unless it is written as character
    // references.
    d.name = "Zoë \xE2\x80\x94 <&> \"q\" 'a'\r\n\ttab  \x01";
    d.tier = Tier::Gold;
    d.scores = {3, -1, 2147483647};
    // An empty string and one of blanks only must stay apart, and neither may be dropped from the
    // list.
    d.tags = {"", "  ", "日本"};
    d.seen = {true, false, true};
    d.slot = {"outer", 1, {{"inner", 2, {}}, {"", 0, {{"deep", 3, {}}}}}};
    return d;
}

// Binary mode keeps the bytes as stored, since tests compare sizes and whole contents. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class XmlDataFiles : public EngineTest {
protected:
    // Only works out the path. GXMLSerializer::root() also creates the folder, so a test that asks
    // whether the folder exists must use this one.
    fs::path Root() const { return dataDir / "SerializedStorage"; }
};
}  // namespace

TEST_F(XmlDataFiles, AnObjectComesBackAsItWasSaved) {
    SaveData d = Sample();
    GXMLSerializer::Save(d, "save" + GXMLSerializer::pDataFileExt);
    EXPECT_TRUE(GXMLSerializer::FileExistsInGXMLRoot("save.xml"));
    std::optional<SaveData> back = GXMLSerializer::Load<SaveData>("save.xml");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    std::string text = ReadFile(Root() / "save.xml");
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and pass the
    // comparison.
    for (char c : text) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the file is 7-bit ASCII";
    EXPECT_THAT(text, HasSubstr("<SaveData>"));
    // Characters outside ASCII become hexadecimal references, so U+00EB is written as &#xeb;.
    EXPECT_THAT(text, HasSubstr("<name>Zo&#xeb; &#x2014; &lt;&amp;&gt;"));
    EXPECT_THAT(text, HasSubstr("<tier>Gold</tier>"));
    EXPECT_THAT(text, HasSubstr("<int>2147483647</int>"));
}

TEST_F(XmlDataFiles, TheStringFormRoundTripsAndNamesTheRootAfterTheType) {
    std::optional<std::string> xml = GXMLSerializer::GetXMLString(Sample());
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, HasSubstr("<SaveData>"));
    std::optional<SaveData> back = GXMLSerializer::GetObjectFromXML<SaveData>(*xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Sample());

    // The element for level is the only one that matches a field of the type.
    std::optional<SaveData> partial = GXMLSerializer::GetObjectFromXML<SaveData>(
        "<SaveData><level>4</level><unknown>x</unknown></SaveData>");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->level, 4)
        << "fields the text leaves out keep their defaults, unknown elements are skipped";
    EXPECT_EQ(partial->name, "");
}

TEST_F(XmlDataFiles, TheStorageFolderIsMadeOnFirstUse) {
    // The order of the checks matters: subRoot only reports the folder and stays empty until root
    // has been called, which creates it.
    EXPECT_EQ(GXMLSerializer::subRoot(), "");
    EXPECT_FALSE(fs::exists(Root()));
    EXPECT_EQ(GXMLSerializer::root(), Root().string());
    EXPECT_TRUE(fs::is_directory(Root()));
    EXPECT_EQ(GXMLSerializer::subRoot(), Root().string());
}

TEST_F(XmlDataFiles, SavingAgainReplacesTheFileButTheFullPathFormAsksFirst) {
    SaveData a = Sample();
    SaveData b;
    b.level = 2;
    GXMLSerializer::Save(a, "slot.xml");
    GXMLSerializer::Save(b, "slot.xml");
    EXPECT_EQ(GXMLSerializer::Load<SaveData>("slot.xml"), b);

    std::string full = (dataDir / "full.xml").string();
    // The last argument allows replacing an existing file. The first call succeeds with false
    // because the file does not exist yet; the second logs an error and writes nothing.
    GXMLSerializer::Save_FullPath(a, full, false);
    GXMLSerializer::Save_FullPath(b, full, false);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("File already exists"));
    EXPECT_EQ(GXMLSerializer::GetObjectFromXML<SaveData>(ReadFile(full)), a) << "the file is unchanged";
    GXMLSerializer::Save_FullPath(b, full, true);
    EXPECT_EQ(GXMLSerializer::GetObjectFromXML<SaveData>(ReadFile(full)), b);
    // No temporary neighbour may be left behind after a save.
    EXPECT_FALSE(fs::exists(full + ".tmp"));
}

TEST_F(XmlDataFiles, MissingFilesAndUnserialisableTypesAreReportedAndGiveNone) {
    EXPECT_EQ(GXMLSerializer::Load<SaveData>("nothing.xml"), std::nullopt);
    GXMLSerializer::Save(NoFields{}, "a.xml");
    GXMLSerializer::Save(WithHandle{}, "b.xml");
    EXPECT_EQ(GXMLSerializer::GetXMLString(NoFields{}), std::nullopt);
    // A good file is stored first, so that the load below fails because of the type and not
    // because the file is missing.
    GXMLSerializer::Save(SaveData{}, "c.xml");
    EXPECT_EQ(GXMLSerializer::Load<WithHandle>("c.xml"), std::nullopt);
    // The messages follow the order of the calls: the missing file, the two saves, the string
    // form, then the load.
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("File wasn't found!!", "Data Object passed on GXMLSerializer is not serializable",
                            "Data Object passed on GXMLSerializer is not serializable",
                            "Data Object passed on GXMLSerializer is not serializable",
                            "Loading Failed, cause the type is not serializble!!"));
    EXPECT_FALSE(fs::exists(Root() / "a.xml"));
    EXPECT_FALSE(fs::exists(Root() / "b.xml"));
}

TEST_F(XmlDataFiles, FileNamesCannotLeaveTheStorageFolder) {
    // A step up, an absolute path, a path that leaves the folder only after its dots are resolved,
    // and an empty name.
    for (const char* name : {"../escape.xml", "/tmp/escape.xml", "a/../../escape.xml", ""}) {
        log.Clear();
        GXMLSerializer::Save(Sample(), name);
        EXPECT_EQ(GXMLSerializer::Load<SaveData>(name), std::nullopt) << name;
        EXPECT_FALSE(GXMLSerializer::FileExistsInGXMLRoot(name)) << name;
        // One error each from Save, Load and FileExistsInGXMLRoot.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 3u) << name;
        EXPECT_EQ(log.Texts(LogLevel::Error)[0], "GXMLSerializer: file name \"" + std::string(name) +
                                                     "\" must name a file inside " + Root().string());
    }
    // Where "../escape.xml" would have ended up, since the storage folder lies directly in
    // dataDir.
    EXPECT_FALSE(fs::exists(dataDir / "escape.xml"));
}

TEST_F(XmlDataFiles, TextThatXmlCannotCarryFailsTheSaveAndKeepsTheOldFile) {
    GXMLSerializer::Save(Sample(), "keep.xml");
    std::string before = ReadFile(Root() / "keep.xml");
    // The explicit length keeps the zero byte and what follows it. The other two are not valid
    // UTF-8: a stray FF byte and an encoded surrogate half.
    for (std::string bad :
         {std::string("nul\0here", 8), std::string("bad \xFF byte"), std::string("\xED\xA0\x80")}) {
        SaveData d;
        d.slot.inner.push_back({bad, 1, {}});
        try {
            GXMLSerializer::Save(d, "keep.xml");
            ADD_FAILURE() << "saved text XML cannot carry";
        } catch (const GXMLError& e) {
            // Unlike an unserialisable type, which is only logged, unusable text throws, and the
            // message gives the path through the nested fields and list positions.
            EXPECT_THAT(e.what(), HasSubstr("field SaveData.slot.inner[0].label"));
        }
        // The failed save must leave the earlier file byte for byte as it was.
        EXPECT_EQ(ReadFile(Root() / "keep.xml"), before);
    }
}

// Every malformed or hostile text gives a clear error naming the place, never a crash.
TEST_F(XmlDataFiles, HostileXmlGivesAnErrorNamingThePlace) {
    std::string good = *GXMLSerializer::GetXMLString(Sample());
    std::string deep = "<SaveData><slot>";
    // Nested far beyond the limit, so a reader that recursed without one would be likely to
    // exhaust its stack.
    for (int i = 0; i < 100000; ++i) deep += "<inner><Slot>";
    for (int i = 0; i < 100000; ++i) deep += "</Slot></inner>";
    deep += "</slot></SaveData>";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // expected start of the error line
    };
    // Places are line and column of the element's start tag, so <flags> right after the ten
    // characters of <SaveData> is at 1:11. For the deep text the opening takes 16 characters and
    // each pair of tags 13; the first two elements and 127 pairs make 256 levels, so the next tag
    // starts at 16 + 127 * 13 + 1 = 1668. An empty error means that the text must load.
    const Case cases[] = {
        {"a truncated file", good.substr(0, good.size() / 2), "XML text:"},
        {"an empty text", "", "XML text:1:1: not well-formed XML: No document element found"},
        {"deep nesting", deep, "XML text:1:1668: elements nest deeper than 256 levels"},
        {"a NUL byte", std::string("<SaveData><name>a\0b</name></SaveData>", 38),
         "XML text:1:18: a NUL byte"},
        {"another root", "<Other><level>1</level></Other>",
         "XML text:1:1: expected the root element <SaveData>, found <Other>"},
        {"a word for a number", "<SaveData>\n  <level>ten</level>\n</SaveData>",
         "XML text:2:3: <level> holds \"ten\", expected an integer from -2147483648 to 2147483647"},
        {"a number out of range", "<SaveData><flags>256</flags></SaveData>",
         "XML text:1:11: <flags> holds \"256\", expected an integer from 0 to 255"},
        {"a negative count", "<SaveData><flags>-1</flags></SaveData>", "XML text:1:11: <flags> holds \"-1\""},
        {"an unknown enumeration value", "<SaveData><tier>Platinum</tier></SaveData>",
         "XML text:1:11: <tier> holds \"Platinum\", expected a value name of Tier"},
        {"a bool that is neither", "<SaveData><muted>yes</muted></SaveData>",
         "XML text:1:11: <muted> holds \"yes\", expected true or false"},
        {"an entity bomb",
         "<!DOCTYPE d [<!ENTITY a \"aaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">]><SaveData><name>&b;</name></SaveData>",
         ""},
        {"invalid UTF-8", "<SaveData><name>\xFF\xC0</name></SaveData>", ""},
        {"a huge text", "<SaveData><name>" + std::string(8 << 20, 'z') + "</name></SaveData>", ""},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::optional<SaveData> got = GXMLSerializer::GetObjectFromXML<SaveData>(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(got) << c.what;
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(got) << c.what;
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << c.what;
        EXPECT_THAT(log.Texts(LogLevel::Error)[0], ::testing::StartsWith(c.error)) << c.what;

        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the load reads it.
        std::ofstream(GXMLSerializer::root() + "/hostile.xml", std::ios::binary) << c.text;
        try {
            // The same text that was logged in string form must throw when it comes from a file,
            // and the error then carries the file's path.
            GXMLSerializer::Load<SaveData>("hostile.xml");
            ADD_FAILURE() << c.what << ": a bad file loaded";
        } catch (const GXMLError& e) {
            EXPECT_EQ(e.file(), GXMLSerializer::root() + "/hostile.xml");
            EXPECT_GT(e.line(), 0) << c.what;
        }
    }
}

// A writer killed at any moment leaves the old file or the new one, whole. The kill comes at a random
// moment, or at once when the file is seen at a size that is neither whole copy (a write in progress).
TEST_F(XmlDataFiles, KillingAWriterMidSaveNeverLeavesAFileThatFailsToLoad) {
    SaveData a = Sample();
    SaveData b;
    // The long list makes writing take longer, so a kill is more likely to land inside a write,
    // and it gives the two objects clearly different sizes.
    for (int i = 0; i < 10000; ++i) b.tags.push_back("entry number " + std::to_string(i) + " of a long list");
    const std::uintmax_t sizeA = GXMLSerializer::GetXMLString(a)->size();
    const std::uintmax_t sizeB = GXMLSerializer::GetXMLString(b)->size();
    // Calling root here creates the folder before the first fork, so the child can write at once.
    const std::string path = GXMLSerializer::root() + "/killed.xml";
    // The fixed seed repeats the same poll counts in every run, though the exact moment of a kill
    // still depends on scheduling.
    std::mt19937 rng(12345);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Asks the kernel to kill the child if the test process dies, since the loop below has
            // no end of its own.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            try {
                // Writes b and a in turn, replacing the file each time.
                for (int i = 0;; ++i) GXMLSerializer::Save_FullPath(i % 2 ? a : b, path, true);
            } catch (...) {
            }
            // Reached only when a save throws. _exit leaves without running the exit handlers and
            // destructors the child inherited from the test process, and the parent sees an
            // ordinary exit in place of a signal.
            _exit(2);
        }
        while (!fs::exists(path) && waitpid(child, nullptr, WNOHANG) == 0) usleep(100);
        // At most 1500 polls with a pause of 50 microseconds, so the kill comes after about 75 ms
        // of pauses at the latest.
        for (int polls = std::uniform_int_distribution<int>(0, 1500)(rng); polls > 0; --polls) {
            std::error_code ec;
            std::uintmax_t size = fs::file_size(path, ec);
            // A failed size query, such as for a file that is absent at that instant, also ends
            // the wait and triggers the kill at once.
            if (ec || (size != sizeA && size != sizeB)) break;
            usleep(50);
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is gone, so nothing changes the file while it is read. If the
        // child had ended earlier and was already collected by the first wait, this call fails,
        // status stays 0 and the next check reports it.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

        // Read by way of the string form, which logs a parse error in place of throwing, so the
        // message can be printed with the round.
        std::optional<SaveData> got = GXMLSerializer::GetObjectFromXML<SaveData>(ReadFile(path));
        ASSERT_TRUE(got) << "round " << round << ": " << ::testing::PrintToString(log.Texts(LogLevel::Error));
        // Either object is right, as the kill may come before or after the replacement; a mixture
        // or a cut file is not. The file stays for the next round, which then starts with a whole
        // copy in place.
        EXPECT_TRUE(*got == a || *got == b) << "round " << round;
    }
}
