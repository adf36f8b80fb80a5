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

// The editor a module opens at a host scale of 1, and the knob its editor checks turn: knob cells
// are 140 x 123 with a 17 px caption strip over a 140 x 89 face, so a cell at (x, y) has its
// face centre at (x + 70, y + 61).
EditorRow editorWithKnob (const char* id, int cellX, int cellY)
{
    return { 768, 512, id, cellX + 70, cellY + 61 };
}

// One row a parameter, as the host lists them: laid out by hand, not by the formatter.
// clang-format off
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
             { { 0, "Default" }, { 10, "Worn Cassette" }, { 31, "Seasick" } },
             editorWithKnob ("depth", 238, 318) };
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
             { { 0, "Default" }, { 13, "Broken Rhythm" }, { 26, "Hard Gate 16" }, { 39, "Seasick Pan" } },
             editorWithKnob ("depth", 238, 192) };
}

PluginRow lumarch()
{
    // time: 1..2000 ms, skewed for a centre of 300 ms. The tail at the defaults (450 ms, 40 %
    // feedback) is 3.8425 s, which the wrapper hands over in whole samples.
    return { "Lumarch", "Corvane Lumarch", 0, 184439.0 / 48000.0,
             {
                 { "mode", "Mode", "", "Fade", { { 0.0f, "Clear" }, { 0.5f, "Fade" }, { 1.0f, "Drift" } }, { { "Drift", 1.0f } } },
                 { "time", "Time", "", "450 ms", { { 0.0f, "1.0 ms" }, { 0.5f, "300 ms" }, { 1.0f, "2.00 s" } }, { { "1.5 s", 0.9003122f }, { "250", 0.4677103f }, { "1s", 0.7764228f } } },
                 { "sync", "Sync", "", "Off", { { 0.0f, "Off" }, { 1.0f, "On" } }, { { "On", 1.0f } } },
                 { "division", "Division", "", "1/4", { { 0.0f, "1/1" }, { 6.0f / 11.0f, "1/4 D" }, { 1.0f, "1/16 T" } }, { { "1/8 T", 10.0f / 11.0f } } },
                 { "feedback", "Feedback", "", "40 %", { { 0.0f, "0 %" }, { 1.0f, "95 %" } }, { { "47.5 %", 0.5f } } },
                 { "tone", "Tone", "", "50 %", { { 1.0f, "100 %" } }, { { "25", 0.25f } } },
                 { "age", "Age", "", "35 %", { { 0.0f, "0 %" } }, { { "70 %", 0.7f } } },
                 { "wander", "Wander", "", "15 %", { { 1.0f, "100 %" } }, { { "60", 0.6f } } },
                 { "width", "Width", "", "120 %", { { 0.0f, "0 %" }, { 1.0f, "200 %" } }, { { "100 %", 0.5f } } },
                 { "mix", "Mix", "", "30 %", { { 0.5f, "50 %" } }, { { "75", 0.75f } } },
                 { "output", "Output", "", "0.0 dB", { { 0.0f, "-18.0 dB" }, { 1.0f, "+12.0 dB" } }, { { "-6 dB", 0.4f } } },
                 { "pingpong", "Ping-Pong", "", "Off", { { 1.0f, "On" } }, { { "On", 1.0f } } },
                 bypassRow(),
             },
             40,
             { { 0, "Default" }, { 10, "Lumarch" }, { 38, "Comb Machine" }, { 39, "Broken Loop" } },
             editorWithKnob ("feedback", 238, 190) };
}

PluginRow orvolt()
{
    // decay: 0.3..20 s with 3 s mid-travel; pre-delay: 0..200 ms with 50 ms mid-travel. The tail
    // at the defaults is 25 ms + 1.25 x 5 s + the 0.25 s onset.
    return { "Orvolt", "Corvane Orvolt", 0, 6.525,
             {
                 { "mode", "Mode", "", "Hall", { { 0.0f, "Room" }, { 0.5f, "Hall" }, { 1.0f, "Void" } }, { { "Void", 1.0f }, { "Room", 0.0f } } },
                 { "size", "Size", "", "55 %", { { 0.0f, "0 %" }, { 0.5f, "50 %" }, { 1.0f, "100 %" } }, { { "25 %", 0.25f } } },
                 { "decay", "Decay", "", "5.00 s", { { 0.0f, "0.30 s" }, { 0.5f, "3.00 s" }, { 1.0f, "20.0 s" } }, { { "2.5 s", 0.4655319f }, { "10", 0.7810581f }, { "1s", 0.3122441f } } },
                 { "darkness", "Darkness", "", "65 %", { { 1.0f, "100 %" } }, { { "40", 0.4f } } },
                 { "predelay", "Pre-delay", "", "25 ms", { { 0.0f, "0.0 ms" }, { 0.25f, "12.5 ms" }, { 0.5f, "50 ms" }, { 1.0f, "200 ms" } }, { { "40 ms", 0.4472136f }, { "100", 0.7071068f }, { "12.3 ms", 0.2479919f } } },
                 { "diffusion", "Diffusion", "", "75 %", { { 0.0f, "0 %" } }, { { "50 %", 0.5f } } },
                 { "width", "Width", "", "125 %", { { 0.0f, "0 %" }, { 0.5f, "100 %" }, { 1.0f, "200 %" } }, { { "150 %", 0.75f } } },
                 { "mix", "Mix", "", "30 %", { { 0.5f, "50 %" } }, { { "75", 0.75f } } },
                 { "output", "Output", "", "0.0 dB", { { 0.0f, "-18.0 dB" }, { 1.0f, "+12.0 dB" } }, { { "-6 dB", 0.4f } } },
                 bypassRow(),
             },
             32,
             { { 0, "Default" }, { 8, "The Void" }, { 20, "Intimate Vocal" }, { 31, "Inside Out" } },
             editorWithKnob ("decay", 238, 197) };
}

PluginRow tessard()
{
    // The default 2x oversampling reports its integer latency of 49 samples.
    return { "Tessard", "Corvane Tessard", 49, 0.05,
             {
                 { "mode", "Mode", "", "Warm", { { 0.0f, "Warm" }, { 0.5f, "Grit" }, { 1.0f, "Broken" } }, { { "Broken", 1.0f }, { "Grit", 0.5f } } },
                 { "drive", "Drive", "", "25 %", { { 0.0f, "0 %" }, { 0.125f, "12 %" }, { 0.135f, "14 %" }, { 1.0f, "100 %" } }, { { "50 %", 0.5f }, { "75", 0.75f } } },
                 { "texture", "Texture", "", "35 %", { { 1.0f, "100 %" } }, { { "20", 0.2f } } },
                 { "tone", "Tone", "", "50 %", { { 0.0f, "0 %" } }, { { "64 %", 0.64f } } },
                 { "body", "Body", "", "50 %", { { 0.995f, "100 %" } }, { { "85", 0.85f } } },
                 { "dynamics", "Dynamics", "", "50 %", { { 0.005f, "0 %" } }, { { "95 %", 0.95f } } },
                 { "mix", "Mix", "", "50 %", { { 0.325f, "32 %" } }, { { "100 %", 1.0f } } },
                 { "output", "Output", "", "0.0 dB", { { 0.0f, "-24.0 dB" }, { 1.0f, "+12.0 dB" }, { 0.625f, "-1.5 dB" } }, { { "-6 dB", 0.5f }, { "+3", 0.75f } } },
                 { "oversampling", "Oversampling", "", "2x", { { 0.0f, "1x" }, { 0.5f, "2x" }, { 1.0f, "4x" } }, { { "4x", 1.0f }, { "1x", 0.0f } } },
                 { "autogain", "Auto Gain", "", "On", { { 0.0f, "Off" }, { 1.0f, "On" } }, { { "Off", 0.0f } } },
                 bypassRow(),
             },
             40,
             { { 0, "Default" }, { 3, "Velvet Drive" }, { 25, "Velcro Gate" }, { 39, "Dying Battery" } },
             editorWithKnob ("texture", 238, 197) };
}
// clang-format on
} // namespace

// Each module joins every conformance check with one row: write a function like wendal() above
// and list it below. Plug-in-specific host tests go in their own <Name>HostTest.cpp beside this
// file (every .cpp here is part of host_tests) and use HostSupport.h.
const std::vector<PluginRow>& pluginTable()
{
    static const std::vector<PluginRow> table {
        wendal(),
        threnby(),
        lumarch(),
        orvolt(),
        tessard(),
    };
    return table;
}
} // namespace corvane::host
