# Keeps the data tree beside the executables current with the repository's data folders on every
# build. Only data files are copied; code and build files stay behind.
set(WM_DATA_FOLDERS app game/resources game/localization assets addons/keelwork/branding addons/keelwork/scenes)
add_custom_target(wm_data ALL
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
    -DDATA_DIR=${WM_DATA_DIR}
    "-DFOLDERS=${WM_DATA_FOLDERS}"
    -P ${PROJECT_SOURCE_DIR}/cmake/sync_data.cmake
  COMMENT "Syncing the data tree"
  VERBATIM)
