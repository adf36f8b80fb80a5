#pragma once

namespace orl
{
/** How the framework builds a parameter from its row; `custom` rows are built by the plug-in. */
enum class ParameterKind
{
    percent,      // minimum 0, "50 %" texts
    decibels,     // "+1.5 dB" texts
    choice,       // one of `choices`; minimum 0, maximum the last index
    toggle,       // on when the value is 0.5 or more
    seconds,      // skewed about `centre`, "5.00 s" texts
    milliseconds, // minimum 0, skewed about `centre`, "7.5 ms" texts
    custom
};

/** One row of a plug-in's parameter table: the ID that hosts, saved states and presets know,
    the name hosts show, the range and default in the parameter's own units. Plain data, so the
    engines can take their defaults from the same rows as the processor its layout. */
struct ParameterRow
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum;
    float maximum;
    float defaultValue;
    float centre = 0.0f;
    const char* const* choices = nullptr;
};

/** The version hint of every parameter's host ID. Hosts tie automation and saved projects to
    it, so it stays 1 for as long as the parameters keep their meaning. */
inline constexpr int parameterVersionHint = 1;

/** The bypass switch every plug-in offers the host. */
inline constexpr ParameterRow bypassParameter { "bypass", "Bypass", ParameterKind::toggle, 0.0f, 1.0f, 0.0f };

/** A percent row's default as a fraction, rounded once (as the decimal literal would be). */
constexpr float defaultFraction (const ParameterRow& row) noexcept { return row.defaultValue / 100.0f; }

/** A choice or toggle row's default as an index or switch. */
constexpr int defaultIndex (const ParameterRow& row) noexcept { return (int) row.defaultValue; }
constexpr bool defaultOn (const ParameterRow& row) noexcept { return row.defaultValue >= 0.5f; }
} // namespace orl
