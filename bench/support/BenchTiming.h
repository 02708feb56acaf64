#pragma once
// Timing shared by the benchmark programs: processor time of a piece of work, taken as the shortest of several
// runs in the steady state of that work, so that other programs on the machine and the heap state left by the
// work timed before do not skew the ratios.

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace BenchTiming {

// Processor seconds of one run of the work.
double CpuSeconds(const std::function<void()>& aWork);
// The shortest of aRuns runs of each work, the works taking turns so that a slow spell of the machine falls on
// all of them alike. Each timed run follows an untimed run of the same work, which leaves the heap in that work's
// steady state whatever ran before it.
std::vector<double> ShortestOfEach(int aRuns, const std::vector<std::function<void()>>& aWorks);
// The shortest processor time of aRuns runs of aWork, each run after an untimed aPrepare (which sets up the state
// the work starts from).
double ShortestCpuSeconds(int aRuns, const std::function<void()>& aPrepare, const std::function<void()>& aWork);
// Times aFirst and aSecond by ShortestOfEach and reports aSecond's time over aFirst's as the counter aRatio, and
// each time in milliseconds as aFirstMs and aSecondMs.
void ReportRatio(benchmark::State& aState, int aRuns, const std::function<void()>& aFirst,
                 const std::function<void()>& aSecond, const char* aRatio, const char* aFirstMs, const char* aSecondMs);
// Keeps freed memory in the program, so that no figure includes mapping fresh pages, whose cost on a shared
// virtual machine swings with the host's load. Call first thing in main().
void KeepFreedMemory();

} // namespace BenchTiming
