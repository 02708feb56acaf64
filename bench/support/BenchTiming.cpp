#include "bench/support/BenchTiming.h"

#include <algorithm>
#include <ctime>
#include <malloc.h>

namespace BenchTiming {

double CpuSeconds(const std::function<void()>& aWork) {
  const std::clock_t start = std::clock();
  aWork();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

std::vector<double> ShortestOfEach(int aRuns, const std::vector<std::function<void()>>& aWorks) {
  std::vector<double> best(aWorks.size(), 1e9);
  for (int i = 0; i < aRuns; ++i)
    for (size_t w = 0; w < aWorks.size(); ++w) {
      aWorks[w]();
      best[w] = std::min(best[w], CpuSeconds(aWorks[w]));
    }
  return best;
}

void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace BenchTiming
