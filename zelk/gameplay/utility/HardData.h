#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "zelk/gameplay/utility/DateTime.h"

namespace ZELK {

namespace internal {
// Store access for HardData, one function per stored form.
void WarnDuplicateKey(const std::string& key);
void ErrorUndefinedType();
void ErrorSavingUndefined();
void ErrorLoadingUndefined();
bool StoreHasKey(const std::string& key);
void StoreDeleteKey(const std::string& key);
int StoreGetInt(const std::string& key, int fallback);
void StoreSetInt(const std::string& key, int value);
float StoreGetFloat(const std::string& key, float fallback);
void StoreSetFloat(const std::string& key, float value);
std::string StoreGetString(const std::string& key);
void StoreSetString(const std::string& key, const std::string& value);
// Parsers of the text forms; false leaves `out` untouched and logs what could not be read.
bool ParseDoubleText(const std::string& key, const std::string& text, double& out);
bool ParseLongText(const std::string& key, const std::string& text, std::int64_t& out);
std::string DoubleText(double value);
// Registers `clear` to empty a key list when an Application starts or ends.
void RegisterKeyListReset(std::vector<std::string>* list);
}  // namespace internal

// A typed value bound to one key of the key-value store: read once at creation, written through on
// every assignment, with an update event.
template <class T>
class HardData {
public:
    enum class SettingTypes : int {
        _bool = 0,
        _int = 1,
        _float = 2,
        _double = 3,
        _long = 4,
        _string = 5,
        _dateTime = 6,
        _UNDEFINEDTYPE = 7,
    };

    static constexpr SettingTypes TypeOf() {
        if constexpr (std::is_same_v<T, bool>)
            return SettingTypes::_bool;
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return SettingTypes::_int;
        else if constexpr (std::is_same_v<T, float>)
            return SettingTypes::_float;
        else if constexpr (std::is_same_v<T, double>)
            return SettingTypes::_double;
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8)
            return SettingTypes::_long;
        else if constexpr (std::is_same_v<T, std::string>)
            return SettingTypes::_string;
        else if constexpr (std::is_same_v<T, DateTime>)
            return SettingTypes::_dateTime;
        else
            return SettingTypes::_UNDEFINEDTYPE;
    }

    HardData(std::string Key, T initValue) : savedKey(std::move(Key)), localValue(std::move(initValue)) {
        if (type == SettingTypes::_UNDEFINEDTYPE) internal::ErrorUndefinedType();
        auto& keys = keyList();
        for (const std::string& k : keys)
            if (k == savedKey) {
                internal::WarnDuplicateKey(savedKey);
                break;
            }
        keys.push_back(savedKey);
        if (Load()) Save();
    }

    const T& value() const { return localValue; }
    void SetValue(T v) {
        localValue = std::move(v);
        Save();
        onValueUpdated.Invoke(localValue);
    }
    HardData& operator=(T v) {
        SetValue(std::move(v));
        return *this;
    }
    operator T() const { return localValue; }
    const std::string& GetKey() const { return savedKey; }

    // Deletes from the store every key a HardData of this T was created with; live values stay cached.
    static void ResetAllHardData() {
        for (const std::string& k : keyList()) internal::StoreDeleteKey(k);
    }
    // Every key created for this T, in creation order, repeats included.
    static std::vector<std::string>& keyList() {
        static std::vector<std::string>* list = [] {
            auto* l = new std::vector<std::string>();
            internal::RegisterKeyListReset(l);
            return l;
        }();
        return *list;
    }

    engine::Event<T> onValueUpdated;
    const SettingTypes type = TypeOf();

private:
    // False when the stored text could not be read: the entry is left as it is for the next write.
    bool Load() {
        if (!internal::StoreHasKey(savedKey)) return true;
        constexpr SettingTypes t = TypeOf();
        if constexpr (t == SettingTypes::_bool) {
            localValue = internal::StoreGetInt(savedKey, localValue ? 1 : 0) != 0;
        } else if constexpr (t == SettingTypes::_int) {
            localValue = internal::StoreGetInt(savedKey, localValue);
        } else if constexpr (t == SettingTypes::_float) {
            localValue = internal::StoreGetFloat(savedKey, localValue);
        } else if constexpr (t == SettingTypes::_double) {
            return internal::ParseDoubleText(savedKey, internal::StoreGetString(savedKey), localValue);
        } else if constexpr (t == SettingTypes::_long) {
            std::int64_t v = 0;
            if (!internal::ParseLongText(savedKey, internal::StoreGetString(savedKey), v)) return false;
            localValue = static_cast<T>(v);
        } else if constexpr (t == SettingTypes::_string) {
            localValue = internal::StoreGetString(savedKey);
        } else if constexpr (t == SettingTypes::_dateTime) {
            std::int64_t ticks = 0;
            if (!internal::ParseLongText(savedKey, internal::StoreGetString(savedKey), ticks)) return false;
            localValue = DateTime::FromTicks(ticks);
        } else {
            internal::ErrorLoadingUndefined();
        }
        return true;
    }

    void Save() {
        constexpr SettingTypes t = TypeOf();
        if constexpr (t == SettingTypes::_bool) {
            internal::StoreSetInt(savedKey, localValue ? 1 : 0);
        } else if constexpr (t == SettingTypes::_int) {
            internal::StoreSetInt(savedKey, localValue);
        } else if constexpr (t == SettingTypes::_float) {
            internal::StoreSetFloat(savedKey, localValue);
        } else if constexpr (t == SettingTypes::_double) {
            internal::StoreSetString(savedKey, internal::DoubleText(localValue));
        } else if constexpr (t == SettingTypes::_long) {
            internal::StoreSetString(savedKey, std::to_string(static_cast<long long>(localValue)));
        } else if constexpr (t == SettingTypes::_string) {
            internal::StoreSetString(savedKey, localValue);
        } else if constexpr (t == SettingTypes::_dateTime) {
            internal::StoreSetString(savedKey, std::to_string(static_cast<long long>(localValue.ticks)));
        } else {
            internal::ErrorSavingUndefined();
        }
    }

    std::string savedKey;
    T localValue;
};

}  // namespace ZELK
