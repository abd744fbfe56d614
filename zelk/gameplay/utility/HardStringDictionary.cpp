#include "zelk/gameplay/utility/HardStringDictionary.h"

#include "engine/core/Log.h"
#include "zelk/extensions/DirectLog.h"

namespace ZELK::internal {

void LogDictionaryEntry(const std::string& mainKey, const std::string& name, const std::string& value) {
    DirectLog::Debug(mainKey + "--- " + name + ": " + value, engine::Color(0, 1, 1, 1));
}

void ErrorEmptyDictionaryKey() { engine::Log::Error("key is null orempty"); }

void ErrorDictionaryKeyExists(const std::string& key) {
    engine::Log::Error("key \"" + key + "\" alreay exists");
}

}  // namespace ZELK::internal
