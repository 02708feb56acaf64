/*
 * Times pieces of work by the processor time of the whole process, so waiting on the disk or on
 * child processes is not counted. Each figure is the lowest of its runs, since other load can only
 * add time. ReportRatio divides the second work's figure by the first's and stores both in
 * milliseconds.
 */
#include "bench/support/BenchTiming.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <malloc.h>

namespace BenchTiming {

double CpuSeconds(const std::function<void()>& aWork) {
  const std::clock_t start = std::clock();
  aWork();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

double ShortestCpuSeconds(int aRuns, const std::function<void()>& aPrepare, const std::function<void()>& aWork) {
  double best = std::numeric_limits<double>::max();
  for (int run = 0; run < aRuns; ++run) {
    aPrepare();
    best = std::min(best, CpuSeconds(aWork));
  }
  return best;
}

std::vector<double> ShortestOfEach(int aRuns, const std::vector<std::function<void()>>& aWorks) {
  std::vector<double> best(aWorks.size(), 1e9);
  for (int i = 0; i < aRuns; ++i)
    for (size_t w = 0; w < aWorks.size(); ++w) {
      // An untimed run first, so the timed one finds caches and memory already warm.
      aWorks[w]();
      best[w] = std::min(best[w], CpuSeconds(aWorks[w]));
    }
  return best;
}

void ReportRatio(benchmark::State& aState, int aRuns, const std::function<void()>& aFirst,
                 const std::function<void()>& aSecond, const char* aRatio, const char* aFirstMs,
                 const char* aSecondMs) {
  std::vector<double> best;
  for (auto _ : aState)
    best = ShortestOfEach(aRuns, {aFirst, aSecond});
  aState.counters[aRatio] = best[1] / best[0];
  aState.counters[aFirstMs] = 1000 * best[0];
  aState.counters[aSecondMs] = 1000 * best[1];
}

void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  // Up to 1 GiB freed at the heap's top stays with the process, sparing later runs new page
  // faults.
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace BenchTiming
