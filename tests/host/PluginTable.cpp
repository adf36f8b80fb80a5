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

PluginRow threnby()
{
    // rate: 0.05..20 Hz, skewed for a centre of 1.5 Hz. The degree sign is UTF-8.
    return { "Threnby", "Corvane Threnby", 0, 0.0,
             {
                 { "mode", "Mode", "", "Breath", { { 0.0f, "Breath" }, { 1.0f / 3.0f, "Tide" }, { 2.0f / 3.0f, "Heart" }, { 1.0f, "Stutter" } }, { { "Heart", 2.0f / 3.0f } } },
                 { "rate", "Rate", "", "1.00 Hz", { { 0.0f, "0.05 Hz" }, { 0.5f, "1.50 Hz" }, { 1.0f, "20.0 Hz" } }, { { "1.5 Hz", 0.5f }, { "20", 1.0f } } },
                 { "sync", "Sync", "", "Off", { { 0.0f, "Off" }, { 1.0f, "On" } }, { { "On", 1.0f } } },
                 { "division", "Division", "", "1/4", { { 0.0f, "1/1" }, { 7.0f / 11.0f, "1/8 D" }, { 1.0f, "1/16 T" } }, { { "1/8 T", 10.0f / 11.0f } } },
                 { "depth", "Depth", "", "50 %", { { 0.0f, "0 %" }, { 1.0f, "100 %" } }, { { "25 %", 0.25f } } },
                 { "shape", "Shape", "", "50 %", { { 0.8f, "80 %" } }, { { "80", 0.8f } } },
                 { "swing", "Swing", "", "0 %", { { 1.0f, "75 %" } }, { { "37.5", 0.5f } } },
                 { "phase", "Phase", "", "0\xc2\xb0", { { 0.5f, "90\xc2\xb0" }, { 1.0f, "180\xc2\xb0" } }, { { "45\xc2\xb0", 0.25f } } },
                 { "width", "Width", "", "100 %", { { 0.0f, "0 %" }, { 1.0f, "200 %" } }, { { "150 %", 0.75f } } },
                 { "mix", "Mix", "", "100 %", { { 0.3f, "30 %" } }, { { "60", 0.6f } } },
                 { "output", "Output", "", "0.0 dB", { { 0.0f, "-18.0 dB" }, { 1.0f, "+12.0 dB" } }, { { "-6 dB", 0.4f } } },
                 bypassRow(),
             },
             40,
             { { 0, "Default" }, { 13, "Broken Rhythm" }, { 26, "Hard Gate 16" }, { 39, "Seasick Pan" } } };
}
} // namespace

// Each module joins every conformance check with one row: write a function like wendal() above
// and list it below. Plug-in-specific host tests go in their own <Name>HostTest.cpp beside this
// file (every .cpp here is part of host_tests) and use HostSupport.h.
const std::vector<PluginRow>& pluginTable()
{
    static const std::vector<PluginRow> table {
        wendal(),
        threnby(),
    };
    return table;
}
} // namespace corvane::host
