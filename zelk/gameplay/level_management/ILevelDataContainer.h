#pragma once
#include <string>

namespace ZELK {

// A level list that an editing tool can change by level identifier. BuildSceneOrganizer implements it.
class ILevelDataContainer {
public:
    virtual ~ILevelDataContainer() = default;
    virtual void RemoveID(const std::string& id) = 0;
    virtual void AddElement(const std::string& id) = 0;
    // 1-based position of the first level with that id, or -1.
    virtual int FindSerial(const std::string& id) = 0;
};

}  // namespace ZELK
