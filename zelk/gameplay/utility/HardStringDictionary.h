#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

namespace internal {
void LogDictionaryEntry(const std::string& mainKey, const std::string& name, const std::string& value);
void ErrorEmptyDictionaryKey();
void ErrorDictionaryKeyExists(const std::string& key);

template <class T>
std::string ValueText(const T& v) {
    if constexpr (std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_floating_point_v<T>)
        return DoubleText(static_cast<double>(v));
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(v);
    else if constexpr (std::is_same_v<T, DateTime>)
        return std::to_string(v.ticks);
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(v));
    else
        return "?";
}
}  // namespace internal

// A persistent dictionary of text-keyed values: entry names under `mainKey`, each value under
// mainKey + "_" + name. Entry names must not contain ",".
template <class T>
class HardStringDictionary {
public:
    HardStringDictionary(std::string mainKey_, T defaultValue)
        : mainKey(std::move(mainKey_)), defaultV(std::move(defaultValue)) {
        keysHD = std::make_unique<HardData<std::string>>(mainKey, std::string());
        const std::string names = keysHD->value();
        size_t start = 0;
        while (start <= names.size()) {
            size_t comma = names.find(',', start);
            std::string piece =
                names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) {
                auto data = std::make_unique<HardData<T>>(mainKey + "_" + piece, defaultV);
                internal::LogDictionaryEntry(mainKey, piece, internal::ValueText(data->value()));
                datas[piece] = std::move(data);
                klist.push_back(piece);
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }

    T Item(const std::string& key) {
        EnsureEntry(key);
        auto it = datas.find(key);
        return it == datas.end() ? defaultV : it->second->value();
    }
    void Item(const std::string& key, T v) {
        EnsureEntry(key);
        auto it = datas.find(key);
        if (it != datas.end()) it->second->SetValue(std::move(v));
    }

    // dict[key] reads like Item(key); dict[key] = v writes like Item(key, v).
    class Entry {
    public:
        operator T() const { return dict_.Item(key_); }
        Entry& operator=(T v) {
            dict_.Item(key_, std::move(v));
            return *this;
        }

    private:
        friend class HardStringDictionary;
        Entry(HardStringDictionary& d, std::string k) : dict_(d), key_(std::move(k)) {}
        HardStringDictionary& dict_;
        std::string key_;
    };
    Entry operator[](const std::string& key) { return Entry(*this, key); }

    const std::vector<std::string>& Keys() const { return klist; }

private:
    void EnsureEntry(const std::string& key) {
        for (const std::string& k : klist)
            if (k == key) return;
        Add(key, defaultV);
    }
    void Add(const std::string& key, T initialValue) {
        if (key.empty()) {
            internal::ErrorEmptyDictionaryKey();
            return;
        }
        for (const std::string& k : klist)
            if (k == key) {
                internal::ErrorDictionaryKeyExists(key);
                return;
            }
        datas[key] = std::make_unique<HardData<T>>(mainKey + "_" + key, std::move(initialValue));
        klist.push_back(key);
        keysHD->SetValue(keysHD->value().empty() ? key : keysHD->value() + "," + key);
    }

    std::string mainKey;
    std::unique_ptr<HardData<std::string>> keysHD;
    std::vector<std::string> klist;
    std::map<std::string, std::unique_ptr<HardData<T>>> datas;
    T defaultV;
};

}  // namespace ZELK
