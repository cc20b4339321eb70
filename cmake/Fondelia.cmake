# Shared build rules: warnings, sanitizers and source collection by folder, so that
# adding a .cpp or a test file never needs a CMake edit.

function(fe_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(FE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Coverage for the fuzzer in everything the targets link; the fuzzer's own main comes
# with the targets themselves.
if(FE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(FE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Collects the sources under ROOT and every folder that holds a header, so that
# `#include "GemTree.h"` works for any target linking the library.
function(fe_collect root out_sources out_includes)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${root}/*.h")
  set(dirs "${root}")
  foreach(h IN LISTS headers)
    get_filename_component(d "${h}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out_sources} "${sources}" PARENT_SCOPE)
  set(${out_includes} "${dirs}" PARENT_SCOPE)
endfunction()
