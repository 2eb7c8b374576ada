#pragma once
// The host's own print job: which report, how many copies.
#include <string>

namespace session {

struct PrintJob {
    std::string report;
    int copies = 1;
};

// "商品销售 ×2"
std::string describe(const PrintJob& job);

}  // namespace session
