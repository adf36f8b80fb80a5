# Code that ends up in the plug-in modules is compiled as the modules' own code is: with hidden
# symbols, which also lets the compiler inline and specialise calls between its functions
# (with default visibility under -fPIC every function could be interposed).
function(corvane_hide_symbols name)
    set_target_properties(${name} PROPERTIES
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# corvane_add_layer(<target> [INTERFACE] FOLDER <folder> [SOURCES ...] [LIBS ...])
# A framework layer: a static library (an interface one when header-only) of one source folder.
# Its users include its headers as "<folder>/X.h" through an include root in the build tree that
# holds a link to that folder alone, so a layer sees no folder above it: the repository root,
# which holds every layer, is never on an include path.
function(corvane_add_layer name)
    cmake_parse_arguments(ARG "INTERFACE" "FOLDER" "SOURCES;LIBS" ${ARGN})

    set(root "${CMAKE_BINARY_DIR}/layers/${name}")
    get_filename_component(parent "${root}/${ARG_FOLDER}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}" "${root}/${ARG_FOLDER}" SYMBOLIC)

    if(ARG_INTERFACE)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${root}")
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
        target_include_directories(${name} PUBLIC "${root}")
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
        corvane_hide_symbols(${name})
    endif()
endfunction()

# corvane_add_engine(<target> SOURCES ... [LIBS ...])
# A plug-in's signal processing as its own library: it sees the DSP layer and JUCE's audio
# classes, nothing of the processor, the presets or the UI. Its folder is the plug-in's, so its
# users include its headers by their names.
function(corvane_add_engine name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC corvane_dsp ${ARG_LIBS})
    corvane_hide_symbols(${name})
endfunction()
