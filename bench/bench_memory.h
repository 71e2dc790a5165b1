// What a dataset's rows cost in memory, beside the size of the values they hold.
#pragma once

#include "bench_measure.h"

#include <cstdint>

namespace bench {

enum class RowsShape {
    // Two columns (code and name) of every material: many narrow rows.
    Narrow,
    // The module's list of parameters per company, as its screen opens it (234 columns, most
    // of them empty for a company set up with the defaults), over companies the measurement
    // adds and removes again.
    CompanyList,
};

struct RowsMemory {
    std::int64_t rows = 0;
    int columns = 0;
    double heapBytesPerRow = 0;   // the process's heap growth while reading, per row read
    double valueBytesPerRow = 0;  // the values' own size: 8 per number or date, 2 per character, blobs' bytes
    double scrollMs = 0;          // from the open until the last row is read
    long peakKb = 0;              // peak resident set of the process at the end
};

// Opens the statement through the dataset layer and moves to its last record (every row read,
// as scrolling a list to its end does). `companies` is how many companies CompanyList adds
// (fewer when the codes would pass 9,999).
RowsMemory measureRows(RowsShape shape, const Login &login, int companies);

}  // namespace bench
