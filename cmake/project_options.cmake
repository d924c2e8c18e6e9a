# Warnings, sanitizers and the common interface every first-party target links.
add_library(wm_options INTERFACE)
target_include_directories(wm_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(wm_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough
  -Wno-missing-field-initializers
  # GCC 12 reports impossible overlaps inside std::string copies once inlined at -O2.
  $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
# Errors in the dev build that `make test` runs; optimised builds only warn, since GCC's
# flow-based warnings at -O2 (restrict, null dereference) fire on code that is correct.
if(WM_WERROR)
  target_compile_options(wm_options INTERFACE -Werror)
endif()
target_compile_definitions(wm_options INTERFACE
  WM_VERSION="${PROJECT_VERSION}"
  $<$<CONFIG:Debug>:WM_DEBUG_BUILD=1>)

if(WM_SANITIZE)
  set(WM_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(wm_options INTERFACE ${WM_SAN_FLAGS})
  target_link_options(wm_options INTERFACE ${WM_SAN_FLAGS})
endif()

# The data tree beside each executable: records, assets and fonts, filled at build time.
set(WM_DATA_DIR ${PROJECT_BINARY_DIR}/data CACHE INTERNAL "")
