#pragma once
#include <string>

namespace ZELK {

// Where one table is kept online: a spreadsheet document and a sheet in it. Recorded only.
struct CSVDownloadData {
    std::string title;
    std::string googleID;  // the online spreadsheet document
    std::string sheetID = "0";

    template <class V>
    void Fields(V& v) {
        v("title", title);
        v("googleID", googleID);
        v("sheetID", sheetID);
    }
};

}  // namespace ZELK
