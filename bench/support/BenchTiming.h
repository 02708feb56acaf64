#pragma once
// Timing shared by the benchmark programs: processor time of a piece of work, taken as the shortest of several
// runs in the steady state of that work, so that other programs on the machine and the heap state left by the
// work timed before do not skew the ratios.

#include <functional>

namespace BenchTiming {

// Processor seconds of one run of the work.
double CpuSeconds(const std::function<void()>& aWork);
// The shortest of aRuns runs, after one run that warms the file cache and the heap.
double Shortest(int aRuns, const std::function<void()>& aWork);
// Keeps freed memory in the program, so that no figure includes mapping fresh pages, whose cost on a shared
// virtual machine swings with the host's load. Call first thing in main().
void KeepFreedMemory();

} // namespace BenchTiming
