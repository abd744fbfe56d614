#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "zelk/file_io/CSVDownloadData.h"

namespace ZELK {

// A stored record of where each CSV table is maintained online and which folder its copy goes to.
// Nothing reads the network: the tables ship as text assets.
class CSVDownloadBox : public engine::Asset {
public:
    std::string baseDirectory;
    std::vector<CSVDownloadData> dataList;

    template <class V>
    void Fields(V& v) {
        v("baseDirectory", baseDirectory);
        v("dataList", dataList);
    }
};

}  // namespace ZELK
