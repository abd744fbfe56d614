/*
 * Turns XmlElement trees into XML text and files and back, and supplies the value parsing, name
 * checks and error lines that the serializer's templates call. On saving, PathInRoot resolves the
 * name, Build and XmlDocumentText produce the text, and WriteFileAtomically stores it. On loading,
 * ReadWholeFile feeds ParseXmlDocument, whose Convert copies the pugixml nodes into a tree that
 * keeps line and column for later error messages. The storage folder path is the one piece of
 * shared mutable state; State() holds it without a lock.
 */
#include "zelk/file_io/GXMLSerializer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/storage/StorageService.h"

namespace ZELK {

namespace fs = std::filesystem;

namespace {

// 268435456 bytes; a file of exactly this size is still read.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

struct SerializerState {
    std::string subRoot;
};
// A function-local static is built on first call, so it does not depend on the order in which
// other files' statics are initialised.
SerializerState& State() {
    static SerializerState s;
    return s;
}
// Exists only for its initialiser, which registers the hook during static initialisation. Once the
// hook has run, subRoot is empty and the next root() asks the engine for the folder again.
[[maybe_unused]] const bool resetRegistered = [] {
    engine::Application::AddResetHook([] { State() = SerializerState{}; });
    return true;
}();

// Reads errno when called, so it must run before any other call that could change it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Line and column (1-based) of a byte offset.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') starts_.push_back(i + 1);
    }
    std::pair<int, int> At(std::ptrdiff_t offset) const {
        std::size_t o = offset < 0 ? 0 : static_cast<std::size_t>(offset);
        auto it = std::upper_bound(starts_.begin(), starts_.end(), o);
        std::size_t line = static_cast<std::size_t>(it - starts_.begin());
        return {static_cast<int>(line), static_cast<int>(o - starts_[line - 1]) + 1};
    }

private:
    std::vector<std::size_t> starts_;
};

void Build(const internal::XmlElement& from, pugi::xml_node to) {
    pugi::xml_node node = to.append_child(from.name.c_str());
    // An empty string and an empty list both become an element without content, which reads back
    // as empty text and no children.
    if (!from.text.empty()) node.text().set(from.text.c_str());
    for (const internal::XmlElement& child : from.children) Build(child, node);
}

void Convert(const pugi::xml_node& from, internal::XmlElement& to, const LineIndex& lines, int depth,
             const std::string& source) {
    // offset_debug points at the name, one past '<'.
    auto [line, column] = lines.At(from.offset_debug() - 1);
    to.name = from.name();
    to.line = line;
    to.column = column;
    // The root counts as depth 1, so 256 levels pass and the 257th throws. Checking before the
    // children are visited bounds this recursion.
    if (depth > internal::kMaxXmlDepth)
        throw GXMLError(source, line, column,
                        "elements nest deeper than " + std::to_string(internal::kMaxXmlDepth) + " levels");
    // get() yields an empty string, not null, for an element without text.
    to.text = from.text().get();
    for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // The reference from emplace_back stays valid during the call, because the recursion grows
        // only the new child's own list; the next sibling is added after it returns.
        Convert(child, to.children.emplace_back(), lines, depth + 1, source);
    }
}

// Appends `c` (a code point) as a character reference.
void AppendReference(std::string& out, char32_t c) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long>(c), 16);
    out += "&#x";
    out.append(buf, r.ptr);
    out += ';';
}

// Length of the valid UTF-8 sequence at `s[i]` and its code point; 0 when it is not valid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = b(i);
    // The lead byte's high bits give the length. A continuation byte (10xxxxxx) in this place
    // matches no pattern and yields 0.
    std::size_t n = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (n == 0 || i + n > s.size()) return 0;
    c = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    // Each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;  // overlong, too large, surrogate
    return n;
}

// Collects all output before it is examined: pugixml may deliver it in several chunks, and a chunk
// need not end on a character boundary.
class StringWriter : public pugi::xml_writer {
public:
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

namespace internal {

std::string XmlTypeName(const std::type_info& type) {
    std::string name = engine::internal::Demangle(type.name());
    // The search for "::" stops at the first '<', so qualifiers inside template arguments are not
    // mistaken for the type's own: a::Box<b::C> becomes Box<b::C>, then Box_b__C_.
    std::size_t lt = name.find('<');
    std::size_t colon = name.rfind("::", lt);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') ch = '_';
    // An XML name cannot start with a digit, '-' or '.', hence the underscore.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.')
        name = "_" + name;
    return name;
}

std::string XmlDocumentText(const XmlElement& root) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "us-ascii";
    Build(root, doc);
    StringWriter writer;
    // The flag only stops pugixml from adding a declaration of its own; the node appended above is
    // still written. Output is UTF-8 here and becomes the declared us-ascii in the loop below.
    doc.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // Only text content carries these: names are ASCII and the layout uses line feeds.
    std::string out;
    out.reserve(writer.text.size());
    const std::string_view s = writer.text;
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII are copied in one piece; only a carriage return or a byte from 0x80 up
        // ends a run.
        std::size_t plain = i;
        while (plain < s.size() && static_cast<unsigned char>(s[plain]) < 0x80 && s[plain] != '\r') ++plain;
        out.append(s.data() + i, plain - i);
        i = plain;
        if (i == s.size()) break;
        if (s[i] == '\r') {
            out += "&#13;";  // a raw one would read back as a line feed
            ++i;
            continue;
        }
        char32_t c = 0;
        std::size_t n = DecodeUtf8(s, i, c);
        if (n == 0) throw GXMLError("", 0, 0, "text is not valid UTF-8");  // CheckXmlText lets none through
        AppendReference(out, c);
        i += n;
    }
    return out;
}

XmlElement ParseXmlDocument(std::string_view text, const std::string& source) {
    LineIndex lines(text);
    // Checked before parsing so that the error can name the exact position of the byte.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        auto [line, column] = lines.At(static_cast<std::ptrdiff_t>(nul));
        throw GXMLError(source, line, column, "a NUL byte, which XML text cannot hold");
    }
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps blank text that is an element's only content, so a string of
    // spaces survives a round trip, while indentation between elements is dropped.
    pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        auto [line, column] = lines.At(result.offset);
        throw GXMLError(source, line, column, std::string("not well-formed XML: ") + result.description());
    }
    pugi::xml_node root = doc.document_element();
    if (!root) throw GXMLError(source, 1, 1, "no root element");
    XmlElement out;
    Convert(root, out, lines, 1, source);
    return out;
}

void WriteFileAtomically(const std::string& path, const std::string& content) {
    // A sibling path keeps both names in one folder, as rename cannot move a file across file
    // systems.
    const std::string temp = path + ".tmp";
    // O_TRUNC clears a temporary file left behind by an interrupted save.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw GXMLError(path, 0, 0, Errno("cannot create \"" + temp + "\""));
    auto fail = [&](const std::string& what) {
        // The message is built first, since close and unlink may overwrite errno.
        std::string message = Errno(what);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw GXMLError(path, 0, 0, message);
    };
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write \"" + temp + "\"");
        // write may accept fewer bytes than asked; the loop continues with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) fail("cannot flush \"" + temp + "\" to the disk");
    int closing = fd;
    // Marks the descriptor as given up, so that fail does not close it a second time.
    fd = -1;
    if (::close(closing) != 0) fail("cannot close \"" + temp + "\"");
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace \"" + path + "\"");
    // The rename itself reaches the disk with its folder.
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent part, so the current folder is used. Failing to open it is
    // not reported: the new file is already in place.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) throw GXMLError(path, 0, 0, "cannot read: " + ec.message());
    // The size is compared before any content is loaded into memory.
    if (size > kMaxFileBytes)
        throw GXMLError(path, 0, 0,
                        "file of " + std::to_string(size) + " bytes is larger than the limit of " +
                            std::to_string(kMaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GXMLError(path, 0, 0, "cannot open");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void CheckXmlText(const std::string& text, const std::string& fieldPath, const std::string& source) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\0') {
            ++i;
            continue;
        }
        if (text[i] == '\0')
            throw GXMLError(source, 0, 0,
                            "field " + fieldPath + " holds a NUL character, which XML cannot carry");
        char32_t c = 0;
        std::size_t n = DecodeUtf8(text, i, c);
        if (n == 0)
            throw GXMLError(source, 0, 0,
                            "field " + fieldPath + " is not valid UTF-8 at byte " + std::to_string(i) +
                                ", which XML cannot carry unchanged");
        // Steps over the whole character, so a reported byte index (counted from 0) is where a bad
        // sequence starts.
        i += n;
    }
}

void FailXmlValue(const XmlElement& e, const std::string& source, const std::string& what) {
    throw GXMLError(source, e.line, e.column, "<" + e.name + "> holds \"" + e.text + "\", expected " + what);
}

namespace {
std::string_view TrimXml(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}
template <class N>
bool ParseWhole(std::string_view text, N& out) {
    std::string_view s = TrimXml(text);
    if (s.empty()) return false;
    N v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text must be consumed: " 12 " gives 12, while "12x", "+5" and out-of-range
    // numbers fail. `out` is assigned only on success.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}
}  // namespace

// Case matters: "True" is refused. `out` keeps its value on failure.
bool ParseXmlBool(std::string_view text, bool& out) {
    std::string_view s = TrimXml(text);
    if (s == "true" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0") {
        out = false;
        return true;
    }
    return false;
}
// Integers are parsed at the widest type; ReadXmlValue then applies the limits of the field's own
// type, so 300 for an 8-bit field is refused there.
bool ParseXmlSigned(std::string_view text, long long& out) { return ParseWhole(text, out); }
bool ParseXmlUnsigned(std::string_view text, unsigned long long& out) { return ParseWhole(text, out); }
bool ParseXmlFloat(std::string_view text, float& out) { return ParseWhole(text, out); }
bool ParseXmlDouble(std::string_view text, double& out) { return ParseWhole(text, out); }

// Without a precision, to_chars gives the shortest text that from_chars turns back into the same
// float, regardless of locale: 0.1f becomes "0.1".
std::string XmlFloatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string XmlDoubleText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void ErrorNotSerializable() {
    engine::Log::Error("Data Object passed on GXMLSerializer is not serializable");
}
void ErrorLoadingNotSerializable() {
    engine::Log::Error("Loading Failed, cause the type is not serializble!!");
}
void ErrorFileExists() { engine::Log::Error("File already exists"); }
void ErrorFileNotFound() { engine::Log::Error("File wasn't found!!"); }

bool PathInRoot(const std::string& fileName, std::string& out) {
    fs::path rel(fileName);
    bool escapes = fileName.empty() || rel.is_absolute() || fileName.find('\0') != std::string::npos;
    // Whole path components are compared, so "a..b.xml" passes, while "a/../b.xml" is refused even
    // though it would end up inside the folder.
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) {
        engine::Log::Error("GXMLSerializer: file name \"" + fileName + "\" must name a file inside " +
                           GXMLSerializer::root());
        return false;
    }
    out = (fs::path(GXMLSerializer::root()) / rel).string();
    return true;
}

// True for folders as well. The error_code overload makes a failed lookup count as absent instead
// of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// FromText calls this before any field is read, so a file of another type is not partly applied.
void FailRootName(const XmlElement& root, const std::string& expected, const std::string& source) {
    throw GXMLError(source, root.line, root.column,
                    "expected the root element <" + expected + ">, found <" + root.name + ">");
}

void LogReadFailure(const GXMLError& e) { engine::Log::Error(e.what()); }

}  // namespace internal

// Returns a reference to the shared string, so a later root() or reset changes what the caller
// sees.
const std::string& GXMLSerializer::subRoot() { return State().subRoot; }

const std::string& GXMLSerializer::root() {
    std::string& sub = State().subRoot;
    if (sub.empty()) sub = (fs::path(engine::persistentDataPath()) / "SerializedStorage").string();
    std::error_code ec;
    // Runs on every call, so a folder deleted meanwhile is created again. A failure is not
    // reported here; it surfaces when a file is opened.
    fs::create_directories(sub, ec);
    return sub;
}

// Sets only the path; the folder itself is created by the next root() call.
void GXMLSerializer::InitializeRootForThreading() {
    State().subRoot = (fs::path(engine::persistentDataPath()) / "SerializedStorage").string();
}

// Unlike FileExists, a folder does not count. A name that PathInRoot refuses also logs its error
// line.
bool GXMLSerializer::FileExistsInGXMLRoot(const std::string& fileName) {
    std::string path;
    std::error_code ec;
    return internal::PathInRoot(fileName, path) && fs::is_regular_file(path, ec);
}

}  // namespace ZELK
