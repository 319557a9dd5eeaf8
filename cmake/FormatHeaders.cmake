# The VST3 and CLAP headers as Debian's dpf-source installs them: the CLAP
# headers and travesty, a C rendering of the VST3 interfaces. Include them
# as <clap/...> and <travesty/...>.
find_path(KV_FORMAT_HEADERS clap/plugin.h travesty/audio_processor.h
  PATHS /usr/share/dpf/distrho/src NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT KV_FORMAT_HEADERS)
  message(FATAL_ERROR "the CLAP and VST3 headers are missing: install dpf-source (./kv build does)")
endif()
add_library(kv_format_headers INTERFACE)
target_include_directories(kv_format_headers SYSTEM INTERFACE ${KV_FORMAT_HEADERS})

# A VST3 or CLAP library: only its entry is exported, and on Windows it
# needs no runtime beside the system's.
function(kv_format_plugin_links target)
  if(WIN32)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  endif()
endfunction()

set(KV_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins CACHE INTERNAL "where the VST3 and CLAP plug-ins are built")
