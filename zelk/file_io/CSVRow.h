#pragma once
#include <string>
#include <vector>

namespace ZELK {

// One line of a comma-separated table: its fields in column order.
struct CSVRow {
    std::vector<std::string> fields;
};

}  // namespace ZELK
