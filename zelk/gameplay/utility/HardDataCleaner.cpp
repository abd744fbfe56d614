#include "zelk/gameplay/utility/HardDataCleaner.h"

#include <string>

#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

void HardDataCleaner::Clean() {
    HardData<int>::ResetAllHardData();
    HardData<float>::ResetAllHardData();
    HardData<double>::ResetAllHardData();
    HardData<std::string>::ResetAllHardData();
    HardData<bool>::ResetAllHardData();
}

}  // namespace ZELK
