# JUCE's modules compiled once into static libraries, so the five plug-ins and every
# test executable link the same objects instead of each compiling JUCE again.

set(CORVANE_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # Spelled as juce_add_plugin spells it, so the modules' own definition is not a redefinition;
    # outside a plug-in target JucePlugin_Build_Standalone is undefined and reads as 0.
    JUCE_STANDALONE_APPLICATION=JucePlugin_Build_Standalone
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_PLUGINHOST_AU=0
    JUCE_PLUGINHOST_LADSPA=0)

# Debian's JUCE uses the system's image, compression and codec libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CORVANE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

# JUCE's module sources are large translation units (a sanitizer build of one takes gigabytes),
# so they compile in a pool sized to the machine's memory rather than one job per core.
cmake_host_system_information(RESULT corvane_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR corvane_heavy_jobs "${corvane_memory_mb} / 4000")
if(corvane_heavy_jobs LESS 1)
    set(corvane_heavy_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS corvane_heavy=${corvane_heavy_jobs})

# Makes a static library of the given JUCE modules whose compile definitions and include
# directories travel to its users, while the module sources stay compiled in here.
function(corvane_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${ARG_MODULES}
        PUBLIC juce::juce_recommended_config_flags PkgConfig::CORVANE_SYSTEM_LIBS)
    target_compile_definitions(${name} PUBLIC ${CORVANE_JUCE_SETTINGS} ${ARG_DEFINITIONS})
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES
        JOB_POOL_COMPILE corvane_heavy
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# What the plug-ins and the framework's tests use.
corvane_add_juce_library(corvane_juce
    MODULES juce::juce_audio_utils juce::juce_dsp
    DEFINITIONS JUCE_PLUGINHOST_VST3=0)

# JUCE's dsp module holds Tessard's oversampler, whose FIR stages add every tap into one float
# accumulator: that serial add chain sets the module's cost. Reassociation and unrolling into a
# few accumulators shortens it (11-13 % off Tessard at 2x and 4x on the SSE2 baseline) and moves
# the output by about 2e-5 at most. Finite-math and fast-math stay off: the shapers and guards
# rely on infinities and NaN behaving. Only this translation unit is built so, and the inline
# templates it also emits that other objects define too (AudioBuffer's setSize and copy, String
# arrays, shared_ptr counts) do no float arithmetic, so whichever copy the linker keeps, no
# other code's results move.
get_target_property(corvane_dsp_sources juce::juce_dsp INTERFACE_SOURCES)
list(FILTER corvane_dsp_sources INCLUDE REGEX "/juce_dsp\\.cpp$")
set_source_files_properties(${corvane_dsp_sources} PROPERTIES COMPILE_OPTIONS
    "-fno-math-errno;-fno-trapping-math;-fassociative-math;-fno-signed-zeros;-funroll-loops;-fvariable-expansion-in-unroller")

# What the VST3 test host uses: JUCE's VST3 hosting, nothing of the framework.
corvane_add_juce_library(corvane_juce_host
    MODULES juce::juce_audio_processors juce::juce_audio_formats
    DEFINITIONS JUCE_PLUGINHOST_VST3=1)
