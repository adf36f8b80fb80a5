/*
 * Builds the fixed table that the state tests loop over, one entry per plug-in, each pairing a
 * printable name with a lambda that makes a fresh processor as its base type.
 */
#include "AllProcessors.h"

#include "LumarchProcessor.h"
#include "OrvoltProcessor.h"
#include "TessardProcessor.h"
#include "ThrenbyProcessor.h"
#include "WendalProcessor.h"

namespace corvane::test
{
const std::vector<ProcessorMaker>& allProcessors()
{
    // A function-local static is built on the first call, so later calls return the same vector by
    // reference.
    static const std::vector<ProcessorMaker> makers {
        { "Tessard", []
          { return std::unique_ptr<orl::ProcessorBase> (std::make_unique<tessard::TessardProcessor>()); } },
        { "Orvolt", []
          { return std::unique_ptr<orl::ProcessorBase> (std::make_unique<orvolt::OrvoltProcessor>()); } },
        { "Lumarch", []
          { return std::unique_ptr<orl::ProcessorBase> (std::make_unique<lumarch::LumarchProcessor>()); } },
        { "Threnby", []
          { return std::unique_ptr<orl::ProcessorBase> (std::make_unique<threnby::ThrenbyProcessor>()); } },
        { "Wendal", []
          { return std::unique_ptr<orl::ProcessorBase> (std::make_unique<wendal::WendalProcessor>()); } },
    };
    return makers;
}
} // namespace corvane::test
