#pragma once

#include "core/ProcessorBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvane::test
{
struct ProcessorMaker
{
    const char* name;
    std::function<std::unique_ptr<orl::ProcessorBase>()> make;
};

/** One maker for each of the five plug-ins' processors. */
const std::vector<ProcessorMaker>& allProcessors();
} // namespace corvane::test
