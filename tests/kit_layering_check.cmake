# The kit is the ground floor: every other area builds on it, so nothing in it may include a
# header of an area above it.
file(GLOB_RECURSE sources ${ROOT}/src/kit/*.hpp ${ROOT}/src/kit/*.cpp
  ${ROOT}/include/vaxo/kit/*.hpp)
set(upward "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](vaxo/)?(protocol|crypto|creator|parser|sdk)/")
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(STRIP "${line}" line)
      list(APPEND upward "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(upward)
  list(JOIN upward "\n  " upward)
  message(FATAL_ERROR "kit/ includes a header of a higher area:\n  ${upward}")
endif()
