# corvane_add_plugin(<Name> CODE <4 chars> PROCESSOR <class> HEADER <file> ENGINE <target> SOURCES ...)
# Builds "Corvane <Name>.vst3". The target <Name> is the plug-in's code as a static library
# (processor, parameters, presets, editor) on top of its engine library and the framework,
# which the tests link as well; <Name>_VST3 is the module.
function(corvane_add_plugin name)
    cmake_parse_arguments(ARG "" "CODE;PROCESSOR;HEADER;ENGINE" "SOURCES" ${ARGN})
    juce_add_plugin(${name}
        PRODUCT_NAME "Corvane ${name}"
        COMPANY_NAME "Corvane"
        COMPANY_WEBSITE ""
        BUNDLE_ID "com.corvane.${name}"
        VERSION "${PROJECT_VERSION}"
        PLUGIN_MANUFACTURER_CODE Cvrn
        PLUGIN_CODE ${ARG_CODE}
        FORMATS VST3
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        VST3_CATEGORIES Fx
        COPY_PLUGIN_AFTER_BUILD FALSE)
    # The module's entry point and name live in their own object, which only the module pulls
    # in, so tests and the benchmark can link several plug-ins' code side by side.
    set(name_source "${CMAKE_CURRENT_BINARY_DIR}/${name}PluginEntry.cpp")
    file(WRITE "${name_source}" "#include <JuceHeader.h>\n#include \"${ARG_HEADER}\"\n"
        "namespace orl { const char* pluginName() { return JucePlugin_Name; } }\n"
        "juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new ${ARG_PROCESSOR}(); }\n")
    juce_generate_juce_header(${name})
    target_sources(${name} PRIVATE ${ARG_SOURCES} "${name_source}")
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_ENGINE} corvane_ui)
    set_property(GLOBAL APPEND PROPERTY CORVANE_PLUGINS ${name})
endfunction()
