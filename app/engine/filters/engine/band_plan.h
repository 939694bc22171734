// How the band runner cuts an image: workers, bands of rows and the batches they run in.
#pragma once

#include <vector>

namespace vd {

struct BandPlan {
    int workers = 1;          // bands that run at once: one processor is left free
    int rowsPerBand = 0;      // the last band may be shorter
    std::vector<int> starts;  // first row of each band, in order

    int bandCount() const { return int(starts.size()); }
    int batchCount() const { return workers > 0 ? (bandCount() + workers - 1) / workers : 0; }
    // The row after the last row of band i.
    int bandEnd(int band, int height) const;
};

// workers = max(1, processors - 1); bands = min(2 workers, ceil(height / minBandRows)); each
// band ceil(height / bands) rows. Empty for a height of 0. A maxBandRows above 0 adds bands (and
// so smaller bands running when a run stops) until none is higher, never below minBandRows.
BandPlan planBands(int height, int minBandRows, int processors, int maxBandRows = 0);

// The processors the band runner plans for when none is given: the host's.
int bandRunnerProcessors();

}  // namespace vd
