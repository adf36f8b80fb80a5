#pragma once

#include <cstddef>

namespace corvane::test
{
/** Counts global operator new calls made on the calling thread while it is alive. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    std::size_t count() const noexcept;

private:
    std::size_t startCount;
};
} // namespace corvane::test
