// Opening the parameters' detail screen for a company whose list of materials read by barcode
// holds a few rows (as many as the demo's company 1) and thousands of them.
#pragma once

#include "bench_measure.h"

#include <cstdint>
#include <vector>

namespace bench {

// The barcode list sizes measured, the demo's first; companies added for the measurement and
// removed after, with their rows.
inline const std::vector<int> kDetailSizes = {8, 5000, 10000, 20000, 40000};

struct DetailOpen {
    std::vector<Result> bySize;  // one per kDetailSizes entry, rows = the list's rows
    std::int64_t materials = 0;  // distinct materials the lists draw on (they repeat when fewer)
};

// Times, in turns over the sizes, the click on "Altera" of the list screen until the detail
// screen has painted its first frame (offscreen). Needs a QApplication.
DetailOpen measureDetailOpen(const Login &login, int repeat);

}  // namespace bench
