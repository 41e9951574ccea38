# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of one folder includes a header of a folder it may not
# use. Called by the build for each folder with
#   FOLDER   the folder checked
#   USES     the folders it may include (|-separated), besides itself
#   FILES    its sources and headers (|-separated)
#   STAMP    written when every include is allowed
cmake_minimum_required(VERSION 3.18)
string(REPLACE "|" ";" USES "${USES}")
string(REPLACE "|" ";" FILES "${FILES}")
set(allowed ${FOLDER} ${USES})
set(wrong "")
foreach(file IN LISTS FILES)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(FIND "${header}" "/" slash)
    if(slash EQUAL -1)
      string(APPEND wrong "\n  ${file}: \"${header}\" names no folder")
      continue()
    endif()
    string(SUBSTRING "${header}" 0 ${slash} folder)
    if(NOT folder IN_LIST allowed)
      string(APPEND wrong "\n  ${file}: ${FOLDER}/ may not include ${header}")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN USES ", " uses)
  message(FATAL_ERROR "Includes against the layers (${FOLDER}/ may use ${uses}):${wrong}")
endif()
file(WRITE ${STAMP} "")
