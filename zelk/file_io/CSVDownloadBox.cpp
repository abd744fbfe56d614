#include "zelk/file_io/CSVDownloadBox.h"

#include "engine/core/Fields.h"

ENGINE_ASSET(ZELK::CSVDownloadBox);
