# The floors of the source tree, checked from the bottom up: a file may
# include headers of its own floor and of the floors below, never of one
# above; windows never include the engine's internal headers (named
# *Interno.h).  Run as a test: cmake -DSRC=<src folder> -P CheckLayers.cmake
#
# Floors (a folder not listed takes the floor of its parent):
#   0 platform   1 common   2 db   3 db/schema   4 app   5 payroll
#   6 grid (window-free grid model)   7 print (page surface, grid and form printers)
#   8 the modules: employees monthly params payslips reliq reports filings
#     net services users exchange
#   9 ui (window foundation)   10 ui/<module> and ui/shell   11 qsremu (main)
# A module folder that does not exist yet gets its floor when it is created.
set(_floors
  "platform=0" "common=1" "db=2" "db/schema=3" "app=4" "payroll=5" "grid=6" "print=7"
  "employees=8" "monthly=8" "params=8" "payslips=8" "reliq=8" "reports=8" "filings=8"
  "net=8" "services=8" "users=8"
  "exchange=8"
  "hr=8"
  "costcentres=8"
  "ui=9" "qsremu=11")

function(_floor_of path out)
  # Longest listed prefix of the folder path wins; ui/<anything> is 10.
  set(best -1)
  set(bestlen -1)
  foreach(entry IN LISTS _floors)
    string(REPLACE "=" ";" kv "${entry}")
    list(GET kv 0 k)
    list(GET kv 1 v)
    string(LENGTH "${k}" klen)
    if(path STREQUAL k OR path MATCHES "^${k}/")
      if(klen GREATER bestlen)
        set(best ${v})
        set(bestlen ${klen})
      endif()
    endif()
  endforeach()
  if(path MATCHES "^ui/")
    set(best 10)
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(_errors "")
foreach(f IN LISTS _files)
  get_filename_component(dir "${f}" DIRECTORY)
  _floor_of("${dir}" own)
  if(own LESS 0)
    string(APPEND _errors "${f}: its folder has no floor in CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${SRC}/${f}" incs REGEX "^#include \"[A-Za-z0-9_/]+\\.h\"")
  foreach(line IN LISTS incs)
    string(REGEX REPLACE "^#include \"([A-Za-z0-9_/]+)\\.h\".*" "\\1" inc "${line}")
    get_filename_component(idir "${inc}" DIRECTORY)
    if(idir STREQUAL "")
      continue()
    endif()
    _floor_of("${idir}" other)
    if(other GREATER own)
      string(APPEND _errors "${f}: includes ${inc}.h from a higher floor\n")
    endif()
    if(inc MATCHES "Interno$" AND NOT dir STREQUAL idir)
      string(APPEND _errors "${f}: includes ${inc}.h, internal to ${idir}\n")
    endif()
  endforeach()
endforeach()
if(_errors)
  message(FATAL_ERROR "Includes that cross the floors:\n${_errors}")
endif()
message(STATUS "Layers: ${SRC} keeps its floors")
