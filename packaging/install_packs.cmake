# Run by `cmake --install` (and so by CPack): unpacks every language pack of the built asset tree
# into the installed one, as a finished download would leave it in the save area
# (<code>/<line>.ogg and the marker written last), so the installed game needs no download.
# PIXTERS_PACK_ARCHIVES (folder of the archives) and PIXTERS_PACK_DEST (under the prefix) are
# set by the install rule that runs this.
set(_packs "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${PIXTERS_PACK_DEST}")
file(GLOB _archives "${PIXTERS_PACK_ARCHIVES}/*.tar.gz")
if(NOT _archives)
  message(FATAL_ERROR "no language packs in ${PIXTERS_PACK_ARCHIVES}: build the asset tree first")
endif()
foreach(_archive IN LISTS _archives)
  get_filename_component(_code "${_archive}" NAME_WE)
  file(REMOVE_RECURSE "${_packs}/${_code}")
  # TOUCH: the files get the install's time, not the archive's fixed one.
  file(ARCHIVE_EXTRACT INPUT "${_archive}" DESTINATION "${_packs}" TOUCH)
  if(NOT IS_DIRECTORY "${_packs}/${_code}")
    message(FATAL_ERROR "${_archive} holds no ${_code}/ folder")
  endif()
  file(WRITE "${_packs}/${_code}/.complete" "{\"code\":\"${_code}\",\"installed\":true}")
  message(STATUS "Installing: ${_packs}/${_code}/ (language pack)")
endforeach()
