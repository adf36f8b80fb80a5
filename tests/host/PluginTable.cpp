#include "PluginTable.h"

namespace corvane::host
{
namespace
{
// The bypass parameter every module shares.
ParameterRow bypassRow()
{
    return { "bypass", "Bypass", "", "Off", { { 0.0f, "Off" }, { 1.0f, "On" } }, { { "On", 1.0f }, { "Off", 0.0f } } };
}

PluginRow wendal()
{
    // rate: 0.05..8 Hz, skewed for a centre of 1 Hz.
    return { "Wendal", "Corvane Wendal", 0, 0.012,
             {
                 { "rate", "Rate", "Hz", "0.500", { { 0.0f, "0.050" }, { 1.0f, "8.000" } }, { { "8", 1.0f }, { "0.05", 0.0f } } },
                 { "depth", "Depth", "%", "30.0", { { 0.0f, "0.0" }, { 0.5f, "50.0" }, { 1.0f, "100.0" } }, { { "25", 0.25f } } },
                 { "mix", "Mix", "%", "50.0", { { 0.25f, "25.0" } }, { { "75", 0.75f } } },
                 { "output", "Output", "dB", "0.0", { { 0.0f, "-24.0" }, { 1.0f, "12.0" } }, { { "-6", 0.5f } } },
                 bypassRow(),
             },
             32,
             { { 0, "Default" }, { 10, "Worn Cassette" }, { 31, "Seasick" } } };
}
} // namespace

// Each module joins every conformance check with one row: write a function like wendal() above
// and list it below. Plug-in-specific host tests go in their own <Name>HostTest.cpp beside this
// file (every .cpp here is part of host_tests) and use HostSupport.h.
const std::vector<PluginRow>& pluginTable()
{
    static const std::vector<PluginRow> table {
        wendal(),
    };
    return table;
}
} // namespace corvane::host
