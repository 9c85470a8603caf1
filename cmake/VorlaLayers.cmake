# One library per layer of cmake/Layers.txt, linked as its graph.
#
# A layer's headers are spelled with its folder ("Foundation/RunLoop.h", "Community/Feeds/X.h"). Each library
# exports a generated include root that holds a link to its own folder only, so a layer sees the folders of the
# layers it builds on and nothing else: an include that breaks the order does not compile.

# Reads the list into global properties: VORLA_LAYERS (bottom first) and VORLA_LAYER_NEEDS_<folder>.
function(vorla_read_layers)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt lines)
  set(layers "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#" OR NOT line MATCHES ":")
      continue()
    endif()
    string(REGEX MATCH "^[^:]+" folder "${line}")
    string(REGEX REPLACE "^[^:]+:[ \t]*" "" needs "${line}")
    separate_arguments(needs UNIX_COMMAND "${needs}")
    list(APPEND layers ${folder})
    set_property(GLOBAL PROPERTY VORLA_LAYER_NEEDS_${folder} ${needs})
  endforeach()
  set_property(GLOBAL PROPERTY VORLA_LAYERS ${layers})
endfunction()

# The target of a layer: vorla_<platform folder> (vorla_foundation), vorla_app_<subsystem> (vorla_app_home,
# vorla_app_community_feeds) or vorla_<top folder> (vorla_shared).
function(vorla_layer_target out folder)
  if(folder MATCHES "^Platform/(.*)$")
    string(TOLOWER "vorla_${CMAKE_MATCH_1}" name)
  elseif(NOT folder MATCHES "/")
    string(TOLOWER "vorla_${folder}" name)
  else()
    string(REGEX REPLACE "^Classes/" "" sub "${folder}")
    string(REPLACE "/" "_" sub "${sub}")
    string(TOLOWER "vorla_app_${sub}" name)
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Every layer below a folder, through the layers it builds on.
function(vorla_layer_closure out folder)
  set(result "")
  get_property(pending GLOBAL PROPERTY VORLA_LAYER_NEEDS_${folder})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST result)
      list(APPEND result ${next})
      get_property(more GLOBAL PROPERTY VORLA_LAYER_NEEDS_${next})
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The library of a layer from the sources in its folder, linked with the libraries of the layers below it that
# exist and with the given outside libraries; main.cpp files are left to the programs. A folder of headers alone
# (the option HEADERS_ONLY) is an interface library. Sets <out> to the target, or to nothing when the folder has
# no sources yet.
function(vorla_layer_library out folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "HEADERS_ONLY" "" "")
  vorla_layer_target(target ${folder})
  set(${out} "" PARENT_SCOPE)
  if(LAYER_HEADERS_ONLY)
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    vorla_collect_sources(sources ${PROJECT_SOURCE_DIR}/${folder})
    list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
    if(NOT sources)
      return()
    endif()
    add_library(${target} STATIC ${sources})
    vorla_configure_target(${target})
    # A section for each function, so that the program's link can place the code of a launch together.
    if(VORLA_LINKER_LLD)
      target_compile_options(${target} PRIVATE -ffunction-sections)
    endif()
    set(scope PUBLIC)
  endif()

  # Spelled without its first folder ("Foundation/X.h"), but a top folder with it ("Shared/X.h").
  if(folder MATCHES "/(.*)$")
    set(spelled ${CMAKE_MATCH_1})
  else()
    set(spelled ${folder})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${spelled} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${spelled} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})

  vorla_layer_closure(below ${folder})
  foreach(layer IN LISTS below)
    vorla_layer_target(dependency ${layer})
    if(TARGET ${dependency})
      target_link_libraries(${target} ${scope} ${dependency})
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${LAYER_UNPARSED_ARGUMENTS})
  set(${out} ${target} PARENT_SCOPE)
endfunction()

vorla_read_layers()
