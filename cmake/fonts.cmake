# Copies the shipped fonts and their licences from the installed Debian packages into the data
# tree; the app registers only these files with a private fontconfig.
set(WM_FONT_SOURCES
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSans-Italic.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSans-BoldItalic.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSansSymbols-Bold.ttf
  fonts-noto-core /usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf
  fonts-quicksand /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
)
set(WM_FONT_PACKAGES fonts-noto-core fonts-quicksand)

set(_font_outputs)
list(LENGTH WM_FONT_SOURCES _n)
math(EXPR _last "${_n} - 1")
foreach(i RANGE 0 ${_last} 2)
  math(EXPR j "${i} + 1")
  list(GET WM_FONT_SOURCES ${i} _pkg)
  list(GET WM_FONT_SOURCES ${j} _src)
  if(NOT EXISTS ${_src})
    message(FATAL_ERROR "The font ${_src} is missing: install the Debian package ${_pkg} (tools/install-deps).")
  endif()
  get_filename_component(_name ${_src} NAME)
  set(_dst ${WM_DATA_DIR}/fonts/${_name})
  add_custom_command(OUTPUT ${_dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src} ${_dst}
    DEPENDS ${_src} VERBATIM)
  list(APPEND _font_outputs ${_dst})
endforeach()

foreach(_pkg IN LISTS WM_FONT_PACKAGES)
  set(_src /usr/share/doc/${_pkg}/copyright)
  if(NOT EXISTS ${_src})
    message(FATAL_ERROR "The licence file ${_src} is missing: install the Debian package ${_pkg}.")
  endif()
  set(_dst ${WM_DATA_DIR}/fonts/LICENSE-${_pkg}.txt)
  add_custom_command(OUTPUT ${_dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src} ${_dst}
    DEPENDS ${_src} VERBATIM)
  list(APPEND _font_outputs ${_dst})
endforeach()

add_custom_target(wm_fonts ALL DEPENDS ${_font_outputs})
