#pragma once
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Enum.h"
#include "zelk/file_io/GXMLError.h"
#include "zelk/file_io/XmlElement.h"

namespace ZELK {

namespace internal {
template <class T>
struct IsXmlList : std::false_type {};
template <class T, class A>
struct IsXmlList<std::vector<T, A>> : std::true_type {};
struct XmlFieldProbe;
template <class T>
concept HasXmlFields = requires(T& t, XmlFieldProbe& p) {
    t.Fields(p);
};
template <class T>
constexpr bool kXmlScalar = std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, float> ||
                            std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_enum_v<T>;

// Deeper files are refused rather than walked.
constexpr int kMaxXmlDepth = 256;

std::string XmlTypeName(const std::type_info& type);
// The document as 7-bit ASCII text: characters beyond ASCII and carriage returns as character references.
std::string XmlDocumentText(const XmlElement& root);
// Throws GXMLError naming `source`, the line and the column for text that is not well-formed XML,
// holds a NUL byte, or nests deeper than kMaxXmlDepth.
XmlElement ParseXmlDocument(std::string_view text, const std::string& source);
// Writes a sibling temporary file, flushes it to the disk, then renames it over `path`: a crash at any
// moment leaves either the old file or the new one. Throws GXMLError naming `path`.
void WriteFileAtomically(const std::string& path, const std::string& content);
// Throws GXMLError naming `path`.
std::string ReadWholeFile(const std::string& path);
// Throws GXMLError when `text` holds a NUL byte or is not valid UTF-8: XML cannot carry it unchanged.
void CheckXmlText(const std::string& text, const std::string& fieldPath, const std::string& source);
[[noreturn]] void FailXmlValue(const XmlElement& e, const std::string& source, const std::string& what);
bool ParseXmlBool(std::string_view text, bool& out);
bool ParseXmlSigned(std::string_view text, long long& out);
bool ParseXmlUnsigned(std::string_view text, unsigned long long& out);
bool ParseXmlFloat(std::string_view text, float& out);
bool ParseXmlDouble(std::string_view text, double& out);
std::string XmlFloatText(float v);
std::string XmlDoubleText(double v);

template <class T>
bool XmlSerializable();

struct XmlFieldProbe {
    bool ok = true;
    template <class F>
    void operator()(const char*, F&) {
        ok = ok && XmlSerializable<F>();
    }
};

template <class T>
bool XmlSerializable() {
    if constexpr (kXmlScalar<T>) {
        return true;
    } else if constexpr (IsXmlList<T>::value) {
        return XmlSerializable<typename T::value_type>();
    } else if constexpr (HasXmlFields<T> && std::is_default_constructible_v<T>) {
        // A record that holds a list of itself is as serialisable as its other fields.
        static std::optional<bool> known;
        static bool checking = false;
        if (known) return *known;
        if (checking) return true;
        checking = true;
        T sample{};
        XmlFieldProbe probe;
        sample.Fields(probe);
        checking = false;
        known = probe.ok;
        return *known;
    } else {
        return false;
    }
}

template <class T>
std::string XmlItemName() {
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_integral_v<T>)
        return sizeof(T) > 4 ? "long" : "int";
    else if constexpr (IsXmlList<T>::value)
        return "ArrayOf" + XmlItemName<typename T::value_type>();
    else
        return XmlTypeName(typeid(T));
}

template <class T>
void WriteXmlValue(const T& v, XmlElement& e, const std::string& path, const std::string& source);

struct XmlFieldWriter {
    XmlElement& parent;
    const std::string& path;
    const std::string& source;
    template <class F>
    void operator()(const char* name, F& field) {
        XmlElement child;
        child.name = name;
        WriteXmlValue(field, child, path + "." + name, source);
        parent.children.push_back(std::move(child));
    }
};

template <class T>
void WriteXmlValue(const T& v, XmlElement& e, const std::string& path, const std::string& source) {
    if constexpr (std::is_same_v<T, bool>) {
        e.text = v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        e.text = engine::EnumName(v);
    } else if constexpr (std::is_integral_v<T>) {
        e.text = std::to_string(v);
    } else if constexpr (std::is_same_v<T, float>) {
        e.text = XmlFloatText(v);
    } else if constexpr (std::is_same_v<T, double>) {
        e.text = XmlDoubleText(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        CheckXmlText(v, path, source);
        e.text = v;
    } else if constexpr (IsXmlList<T>::value) {
        using Item = typename T::value_type;
        std::size_t i = 0;
        for (const auto& item : v) {
            XmlElement child;
            child.name = XmlItemName<Item>();
            WriteXmlValue(static_cast<const Item&>(item), child, path + "[" + std::to_string(i++) + "]",
                          source);
            e.children.push_back(std::move(child));
        }
    } else if constexpr (HasXmlFields<T>) {
        XmlFieldWriter writer{e, path, source};
        const_cast<T&>(v).Fields(writer);
    }
    // Other kinds never get here: XmlSerializable refuses them before anything is written.
}

template <class T>
void ReadXmlValue(const XmlElement& e, T& out, const std::string& source);

struct XmlFieldReader {
    const XmlElement& element;
    const std::string& source;
    template <class F>
    void operator()(const char* name, F& field) {
        // A field the file leaves out keeps its value; an element no field names is skipped.
        if (const XmlElement* child = element.Child(name)) ReadXmlValue(*child, field, source);
    }
};

template <class T>
void ReadXmlValue(const XmlElement& e, T& out, const std::string& source) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!ParseXmlBool(e.text, out)) FailXmlValue(e, source, "true or false");
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (engine::EnumTraits<T>::known) {
            for (const auto& [name, value] : engine::EnumTraits<T>::values)
                if (name == e.text) {
                    out = value;
                    return;
                }
        }
        long long n = 0;
        if (!ParseXmlSigned(e.text, n)) FailXmlValue(e, source, "a value name of " + XmlTypeName(typeid(T)));
        out = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        long long n = 0;
        if (!ParseXmlSigned(e.text, n) || n < static_cast<long long>(std::numeric_limits<T>::min()) ||
            n > static_cast<long long>(std::numeric_limits<T>::max()))
            FailXmlValue(e, source,
                         "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                             std::to_string(std::numeric_limits<T>::max()));
        out = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T>) {
        unsigned long long n = 0;
        if (!ParseXmlUnsigned(e.text, n) ||
            n > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
            FailXmlValue(e, source, "an integer from 0 to " + std::to_string(std::numeric_limits<T>::max()));
        out = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!ParseXmlFloat(e.text, out)) FailXmlValue(e, source, "a 32-bit float");
    } else if constexpr (std::is_same_v<T, double>) {
        if (!ParseXmlDouble(e.text, out)) FailXmlValue(e, source, "a 64-bit float");
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = e.text;
    } else if constexpr (IsXmlList<T>::value) {
        using Item = typename T::value_type;
        out.clear();
        for (const XmlElement& child : e.children) {
            Item item{};
            ReadXmlValue(child, item, source);
            out.push_back(std::move(item));
        }
    } else if constexpr (HasXmlFields<T>) {
        XmlFieldReader reader{e, source};
        out.Fields(reader);
    }
}

void ErrorNotSerializable();
void ErrorLoadingNotSerializable();
// The path under the storage folder; false, with an error line, for a name that would leave it.
bool PathInRoot(const std::string& fileName, std::string& out);
bool FileExists(const std::string& path);
void ErrorFileExists();
void ErrorFileNotFound();
[[noreturn]] void FailRootName(const XmlElement& root, const std::string& expected,
                               const std::string& source);
void LogReadFailure(const GXMLError& e);
}  // namespace internal

// Writes data objects as XML files and reads them back. A data object is serialisable when its type has
// a Fields visitor (as components and records do) over numbers, bools, text, enumerations, lists and
// nested such records; the root element is named after the type, with one element per field.
// Files are written whole or not at all (see WriteFileAtomically), in 7-bit ASCII text that keeps every
// character. Static state lives for one Application; main thread only.
class GXMLSerializer {
public:
    // The extension of data files. The operations take file names as given: callers append it.
    static inline const std::string pDataFileExt = ".xml";

    // The full path of the storage folder once known, else empty.
    static const std::string& subRoot();
    // The persistent data folder joined with "SerializedStorage", created on first use.
    static const std::string& root();
    // Fixes subRoot at once, so that root can be read later without asking the engine for the folder.
    static void InitializeRootForThreading();

    // Writes `data` to root joined with `fileName`, replacing a file of that name. A name that is
    // absolute or climbs out with ".." is refused with an error line. Throws GXMLError when the
    // file cannot be written; the old file then stays as it was.
    template <class T>
    static void Save(const T& data, const std::string& fileName);
    // Writes `data` to exactly `path`; an existing file is replaced only with `overwrite`.
    template <class T>
    static void Save_FullPath(const T& data, const std::string& path, bool overwrite);
    // The XML text of `data`, or none when its type is not serialisable.
    template <class T>
    static std::optional<std::string> GetXMLString(const T& data);
    // The object read from XML text, or none (with the failure as an error line).
    template <class T>
    static std::optional<T> GetObjectFromXML(const std::string& xml);
    static bool FileExistsInGXMLRoot(const std::string& fileName);
    // The object read from root joined with `fileName`, or none for a missing file or a type that is
    // not serialisable (each with its error line). Throws GXMLError, naming the file, the line and the
    // column, for a file that cannot be read as a T.
    template <class T>
    static std::optional<T> Load(const std::string& fileName);

private:
    template <class T>
    static std::string Text(const T& data, const std::string& source) {
        internal::XmlElement root;
        root.name = internal::XmlTypeName(typeid(T));
        internal::WriteXmlValue(data, root, root.name, source);
        return internal::XmlDocumentText(root);
    }
    template <class T>
    static T FromText(std::string_view text, const std::string& source) {
        internal::XmlElement root = internal::ParseXmlDocument(text, source);
        const std::string expected = internal::XmlTypeName(typeid(T));
        if (root.name != expected) internal::FailRootName(root, expected, source);
        T out{};
        internal::ReadXmlValue(root, out, source);
        return out;
    }
};

template <class T>
void GXMLSerializer::Save(const T& data, const std::string& fileName) {
    if (!internal::XmlSerializable<T>()) {
        internal::ErrorNotSerializable();
        return;
    }
    std::string path;
    if (!internal::PathInRoot(fileName, path)) return;
    internal::WriteFileAtomically(path, Text(data, path));
}

template <class T>
void GXMLSerializer::Save_FullPath(const T& data, const std::string& path, bool overwrite) {
    if (!internal::XmlSerializable<T>()) {
        internal::ErrorNotSerializable();
        return;
    }
    if (!overwrite && internal::FileExists(path)) {
        internal::ErrorFileExists();
        return;
    }
    internal::WriteFileAtomically(path, Text(data, path));
}

template <class T>
std::optional<std::string> GXMLSerializer::GetXMLString(const T& data) {
    if (!internal::XmlSerializable<T>()) {
        internal::ErrorNotSerializable();
        return std::nullopt;
    }
    return Text(data, "");
}

template <class T>
std::optional<T> GXMLSerializer::GetObjectFromXML(const std::string& xml) {
    if (!internal::XmlSerializable<T>()) {
        internal::ErrorLoadingNotSerializable();
        return std::nullopt;
    }
    try {
        return FromText<T>(xml, "");
    } catch (const GXMLError& e) {
        internal::LogReadFailure(e);
        return std::nullopt;
    }
}

template <class T>
std::optional<T> GXMLSerializer::Load(const std::string& fileName) {
    std::string path;
    if (!internal::PathInRoot(fileName, path)) return std::nullopt;
    if (!internal::FileExists(path)) {
        internal::ErrorFileNotFound();
        return std::nullopt;
    }
    if (!internal::XmlSerializable<T>()) {
        internal::ErrorLoadingNotSerializable();
        return std::nullopt;
    }
    return FromText<T>(internal::ReadWholeFile(path), path);
}

}  // namespace ZELK
