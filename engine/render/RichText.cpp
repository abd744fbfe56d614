#include "engine/render/RichText.h"

#include <cctype>
#include <optional>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<Color> ParseColorValue(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static const Named names[] = {
        {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff},
        {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xffa500},
        {"purple", 0x800080}, {"red", 0xff0000},       {"silver", 0xc0c0c0},  {"teal", 0x008080},
        {"white", 0xffffff},  {"yellow", 0xffff00},
    };
    for (const Named& n : names)
        if (EqualsIgnoreCase(v, n.name))
            return Color(static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f);
    return std::nullopt;
}

enum class TagKind { None, Open, Close, Ignored };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
};

Tag ReadTag(std::string_view body) {
    if (EqualsIgnoreCase(body, "/color")) return {TagKind::Close, Color()};
    if (EqualsIgnoreCase(body, "b") || EqualsIgnoreCase(body, "/b") || EqualsIgnoreCase(body, "i") ||
        EqualsIgnoreCase(body, "/i"))
        return {TagKind::Ignored, Color()};
    if (body.size() > 6 && EqualsIgnoreCase(body.substr(0, 6), "color="))
        if (auto c = ParseColorValue(body.substr(6))) return {TagKind::Open, *c};
    return {};
}

// Writes over the runs already there, so their strings keep their room.
void Append(std::vector<RichTextRun>& runs, size_t& used, std::string_view s, Color color) {
    if (s.empty()) return;
    if (used > 0 && runs[used - 1].color == color) {
        runs[used - 1].text.append(s);
        return;
    }
    if (used == runs.size()) runs.emplace_back();
    runs[used].text.assign(s);
    runs[used].color = color;
    ++used;
}

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<RichTextRun> runs;
    ParseRichText(text, baseColor, runs);
    return runs;
}

void ParseRichText(std::string_view text, Color baseColor, std::vector<RichTextRun>& runs) {
    size_t used = 0;
    std::vector<Color> stack;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    size_t literalStart = 0, i = 0;
    while (i < text.size()) {
        size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        Tag tag;
        if (close != std::string_view::npos) tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (tag.kind == TagKind::Close && stack.empty()) tag.kind = TagKind::None;
        if (tag.kind == TagKind::None) {
            ++i;
            continue;
        }
        Append(runs, used, text.substr(literalStart, i - literalStart), current());
        if (tag.kind == TagKind::Open)
            stack.push_back(Color(tag.color.r, tag.color.g, tag.color.b, tag.color.a * baseColor.a));
        if (tag.kind == TagKind::Close) stack.pop_back();
        i = close + 1;
        literalStart = i;
    }
    Append(runs, used, text.substr(literalStart), current());
    runs.resize(used);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichTextRun& run : ParseRichText(text)) out += run.text;
    return out;
}

}  // namespace engine
