#pragma once

#include <algorithm>
#include <ctime>
#include <utility>

namespace corvane::test
{
/** The calling thread's CPU time in seconds: unlike the wall clock it does not count the time
    the thread waits while other processes of a busy machine run. */
inline double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

/** The least of a few timings of the call in CPU seconds: the least is the one least disturbed
    by the rest of the machine. */
template <typename Call>
double leastTime (Call&& call, int runs = 3)
{
    double best = 1.0e9;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = threadCpuSeconds();
        call();
        best = std::min (best, threadCpuSeconds() - start);
    }
    return best;
}

/** Times a small and a large case of the same work, alternately and a few times over, and gives
    the pair (small, large) whose ratio is least. A load spike on a busy machine slows only some
    of the measurements, while a cost that grows faster than its input shows in every pair. */
template <typename TimeSmall, typename TimeLarge>
std::pair<double, double> leastGrowth (TimeSmall&& timeSmall, TimeLarge&& timeLarge, int attempts = 5)
{
    std::pair<double, double> best { 1.0, 1.0e9 };
    for (int i = 0; i < attempts; ++i)
    {
        const double small = timeSmall();
        const double large = timeLarge();
        if (large * best.first < best.second * small)
            best = { small, large };
    }
    return best;
}
} // namespace corvane::test
