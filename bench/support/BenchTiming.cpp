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

double Shortest(int aRuns, const std::function<void()>& aWork) {
  aWork();
  double best = 1e9;
  for (int i = 0; i < aRuns; ++i)
    best = std::min(best, CpuSeconds(aWork));
  return best;
}

void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace BenchTiming
