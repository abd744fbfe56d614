#include "zelk/assets/ui/scripts/ToastUI.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "zelk/extensions/ComponentExtender.h"

namespace ZELK {

ENGINE_COMPONENT(ToastUI);

namespace {
engine::Ref<ToastUI> g_instance;

// UTF-8 to UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A split between the halves of a surrogate pair leaves each half as U+FFFD.
std::string ToUtf8(const std::vector<char16_t>& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? U'\uFFFD' : u);
        }
    }
    return out;
}
}  // namespace

ToastUI* ToastUI::Instance() { return g_instance.get(); }

void ToastUI::Awake() {
    if (engine::Text* t = tmpro.get()) t->text.clear();
    g_instance = this;
}

void ToastUI::Load(const std::string& newText, engine::Color color) {
    ToastUI* toast = Instance();
    if (!toast) {
        engine::Log::Error("No toast UI created");
        return;
    }
    toast->Show(newText, color);
}

void ToastUI::Load(const std::string& newText) {
    ToastUI* toast = Instance();
    if (!toast) {
        engine::Log::Error("No toast UI created");
        return;
    }
    toast->Show(newText, toast->defaultColor);
}

void ToastUI::Show(const std::string& newText, engine::Color color) {
    if (engine::Text* t = tmpro.get()) {
        t->gameObject().SetActive(true);
        t->text = newText;
        t->color = color;
    }
    StartRoutine(Typing(newText));
}

engine::Routine ToastUI::Typing(std::string text) {
    const std::u16string units = ToUtf16(text);
    const float n = static_cast<float>(units.size());
    float i = 0.0f;
    while (true) {
        if (i > n) {
            ComponentExtender::Add_DelayedAct(
                this, [this] { Unload(); }, delay);
            co_return;
        }
        i += characterPerSecond * engine::Time::deltaTime();
        size_t shown = std::min(units.size(), static_cast<size_t>(std::floor(i)) + 1);
        c1.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(shown));
        c2.assign(units.begin() + static_cast<std::ptrdiff_t>(shown), units.end());
        if (engine::Text* t = tmpro.get())
            t->text = ToUtf8(c1) + "<color=#00000000>" + ToUtf8(c2) + "</color>";
        co_await engine::NextFrame();
    }
}

void ToastUI::Unload() {
    StopAllRoutines();
    if (engine::Text* t = tmpro.get()) t->gameObject().SetActive(false);
}

}  // namespace ZELK
