#pragma once

#include <algorithm>
#include <chrono>

namespace corvane::test
{
/** The least of a few timings of the call, in seconds: the least is the one least disturbed
    by the rest of the machine. */
template <typename Call>
double leastTime (Call&& call, int runs = 3)
{
    double best = 1.0e9;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        best = std::min (best, std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace corvane::test
