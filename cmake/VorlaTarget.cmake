# Common settings for the project's own targets.
#
# Build time: every target takes its precompiled Qt and standard headers from one of two shared headers (one for
# libraries, one for programs: -fPIC and -fPIE headers cannot be mixed), and sources are compiled in unity
# batches (CMAKE_UNITY_BUILD in the top file). A source whose file-local names clash with a neighbour's is kept
# out of its batch with vorla_keep_out_of_unity.

# The two targets that own the shared precompiled headers.
function(vorla_add_pch_targets)
  set(stub ${PROJECT_BINARY_DIR}/vorla_pch_stub.cpp)
  file(WRITE ${stub} "int main() { return 0; }\n")
  add_library(vorla_pch_library STATIC ${stub})
  add_executable(vorla_pch_program ${stub})
  add_executable(vorla_pch_test ${stub})
  foreach(target vorla_pch_library vorla_pch_program vorla_pch_test)
    target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui)
    vorla_configure_target(${target})
    target_precompile_headers(${target} PRIVATE ${VORLA_PCH_HEADERS})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  endforeach()
  target_compile_options(vorla_pch_test PRIVATE ${VORLA_TEST_COMPILE_OPTIONS})
endfunction()

# Test programs: their own code is checks and fixtures, so they are compiled without optimisation and with line
# tables only, which takes about a third of the time; the code under test keeps the build type's options.
set(VORLA_TEST_COMPILE_OPTIONS -O0 -g1)
function(vorla_configure_test_program target)
  vorla_configure_target(${target})
  target_compile_options(${target} PRIVATE ${VORLA_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vorla_pch_test)
endfunction()

function(vorla_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Winvalid-pch
    # GCC 12 reports designated initializers that leave members to their defaults, which is what they are for.
    -Wno-missing-field-initializers
    # In a batch every source is an included file, which GCC takes for a header when a class uses a file-local type.
    $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
  if(target MATCHES "^vorla_pch_")
    return()
  endif()
  # moc runs on every target, but hardly any header declares a Q_OBJECT: the file it writes is nearly always empty,
  # and loading the precompiled header would be nearly all of its cost.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM vorla_pch_program)
  else()
    target_precompile_headers(${target} REUSE_FROM vorla_pch_library)
  endif()
endfunction()

# Keeps sources (paths from the top of the project) out of a target's unity batches.
function(vorla_keep_out_of_unity target)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Collects the sources below a folder; new files are picked up on the next build.
function(vorla_collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
