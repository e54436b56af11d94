# The house rules that docs/architecture.md states, checked over every source file; a file that
# breaks one fails the build with the file, the line and the rule.
# Run with -DSRC=<src folder> [-DEXTRA=<file>=<path>] (a file to check as if it stood at
# <path>, relative to SRC).
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/runtime/*.cpp" "${SRC}/runtime/*.hpp"
     "${SRC}/game/*.cpp" "${SRC}/game/*.hpp")
set(_pairs "")
foreach(_f IN LISTS _files)
  list(APPEND _pairs "${SRC}/${_f}=${_f}")
endforeach()
if(EXTRA)
  list(APPEND _pairs "${EXTRA}")
endif()

set(_broken "")
macro(_break rel line what)
  string(STRIP "${line}" _shown)
  list(APPEND _broken "  ${rel}: ${what}: ${_shown}")
endmacro()

foreach(_pair IN LISTS _pairs)
  string(FIND "${_pair}" "=" _eq REVERSE)
  string(SUBSTRING "${_pair}" 0 ${_eq} _file)
  math(EXPR _after "${_eq} + 1")
  string(SUBSTRING "${_pair}" ${_after} -1 _rel)
  file(STRINGS "${_file}" _lines)
  get_filename_component(_stem "${_rel}" NAME_WE)
  get_filename_component(_ext "${_rel}" LAST_EXT)
  string(FIND "${_rel}" "game/" _in_game)
  string(FIND "${_rel}" "game/audio/" _in_audio)
  # The save area's service and its map storage touch its files; the line art sits below the
  # service and writes only into the folder its caller names.
  set(_save_area_itself FALSE)
  if(_rel MATCHES "^game/core/(save_area|map_storage)\\.(c|h)pp$" OR _rel MATCHES "^game/lineart/")
    set(_save_area_itself TRUE)
  endif()
  string(FIND "${_rel}" "runtime/gfx/" _in_gfx)

  foreach(_line IN LISTS _lines)
    # Code only: a comment may name what it must not do.
    string(FIND "${_line}" "//" _comment)
    set(_said "")
    if(_comment GREATER_EQUAL 0)
      string(SUBSTRING "${_line}" ${_comment} -1 _said)
      string(SUBSTRING "${_line}" 0 ${_comment} _line)
    endif()
    # An entity type lives in the header named after it.
    if(_ext STREQUAL ".hpp" AND _line MATCHES "type_name\\(\\) const override { return \"([A-Za-z0-9_]+)\"")
      if(NOT CMAKE_MATCH_1 STREQUAL _stem)
        _break("${_rel}" "${_line}" "entity type ${CMAKE_MATCH_1} belongs in ${CMAKE_MATCH_1}.hpp")
      endif()
    endif()
    if(_in_game EQUAL 0)
      # One way to play a sound: effects().
      if(NOT _in_audio EQUAL 0 AND NOT _rel STREQUAL "game/core/game_context.cpp"
         AND (_line MATCHES "sound\\(\\)\\.play\\(" OR _line MATCHES "(^|[^A-Za-z0-9_.:>])snd\\(c, "))
        _break("${_rel}" "${_line}" "sounds play through effects()")
      endif()
      # The game's files are read, written, listed and removed through c.saves(); a file of
      # another place (the asset tree, a parent's file, the automation's) says so on its line.
      if(NOT _save_area_itself AND NOT _said MATCHES "not the save area"
         AND (_line MATCHES "(^|[^A-Za-z0-9_])(atomic_write|read_bounded|open_bounded)\\("
              OR _line MATCHES "directory_iterator|std::ifstream"
              OR _line MATCHES "(fs|std::filesystem)::remove(_all)?\\("))
        _break("${_rel}" "${_line}" "save area files go through saves() (or the line says: not the save area)")
      endif()
      # Settings through their typed accessors.
      if(_line MATCHES "settings\\(\\)\\.(flag|number|set_number)\\(\"")
        _break("${_rel}" "${_line}" "settings are read and written through typed accessors")
      endif()
    endif()
    # The renderer meets GL only in its GL back end (and the owners that free GL names).
    if(_in_gfx EQUAL 0 AND NOT _rel STREQUAL "runtime/gfx/gl_backend.cpp"
       AND NOT _rel STREQUAL "runtime/gfx/gl_objects.hpp"
       AND _line MATCHES "(^|[^A-Za-z0-9_])(gl[A-Z][A-Za-z0-9]*|epoxy_[a-z_]+) *\\(")
      _break("${_rel}" "${_line}" "the renderer calls GL through its back end")
    endif()
    # Entities are told apart by their types, never by their names.
    if(_line MATCHES "type_name\\(\\)\\)? *(==|!=|,)" OR _line MATCHES "strcmp\\([^)]*type_name")
      _break("${_rel}" "${_line}" "types are not looked up by their names")
    endif()
    # Programs run through child_process with an argument list, never through a shell.
    if(_line MATCHES "(^|[^A-Za-z0-9_.>])(std::)?(system|popen)\\(")
      _break("${_rel}" "${_line}" "programs run through child_process, never a shell")
    endif()
    # Files are written through atomic_write / atomic_file only.
    if(NOT _rel STREQUAL "runtime/platform/atomic_file.cpp"
       AND (_line MATCHES "std::ofstream" OR _line MATCHES "fopen\\([^)]*\"[wa]"))
      _break("${_rel}" "${_line}" "files are written through atomic_write or atomic_file")
    endif()
  endforeach()
endforeach()

if(_broken)
  string(REPLACE ";" "\n" _text "${_broken}")
  message(FATAL_ERROR "a house rule is broken (docs/architecture.md):\n${_text}")
endif()
