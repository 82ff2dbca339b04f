# Helpers that give every target of the project the same shape: one static library per layer, one test and
# one benchmark binary per layer, sources found by folder so that adding a file needs no CMake change.

set(TOWER_LAYERS platform core ui cloud monetization rewards game)
# The server layer stands beside the others: it uses the platform only, and the app and the tests of the layers
# that talk to the backend link it.
set(TOWER_SERVER_USERS cloud monetization rewards game)

function(tower_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12's optimiser reports overlapping copies inside libstdc++'s string code and writes of size 0 in its
  # atomics once they are inlined at -O2 and above; both are false positives about the library's own code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# tower_layer(<name> DIRS <folders under src/> [DEPS <targets>] [PRIVATE_DEPS <targets>])
function(tower_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/placeholder.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  tower_warnings(${name})
endfunction()

# Links the given layers whole, so that the modules that register themselves from their own .cpp files are
# kept even though nothing refers to them by name.
function(tower_link_whole target)
  set(files)
  foreach(layer IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${layer}>)
    add_dependencies(${target} ${layer})
  endforeach()
  target_link_options(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# The layer and every layer it builds on, for whole linking of a test or benchmark binary; with the server for the
# layers that talk to the backend.
function(tower_layer_closure out layer)
  if(layer STREQUAL "server")
    set(${out} platform server PARENT_SCOPE)
    return()
  endif()
  list(FIND TOWER_LAYERS ${layer} index)
  set(result)
  foreach(i RANGE 0 ${index})
    list(GET TOWER_LAYERS ${i} l)
    list(APPEND result ${l})
  endforeach()
  if(layer IN_LIST TOWER_SERVER_USERS)
    list(APPEND result server)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
