# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what the install rules of the build in QRB_BUILD put under
# QRB_PREFIX (below $ENV{DESTDIR} when set): the rules are run into a
# scratch folder, and each file they write there is removed from its real
# place. Folders of the program's own that are left empty go too.
#   cmake -DQRB_BUILD=build -DQRB_PREFIX=/usr/local -P cmake/uninstall.cmake
if(NOT QRB_BUILD OR NOT QRB_PREFIX)
  message(FATAL_ERROR "give -DQRB_BUILD=<build folder> -DQRB_PREFIX=<install prefix>")
endif()
get_filename_component(QRB_BUILD "${QRB_BUILD}" ABSOLUTE)
set(scratch ${QRB_BUILD}/uninstall-scratch)
file(REMOVE_RECURSE ${scratch})
set(destdir "$ENV{DESTDIR}")
set(ENV{DESTDIR} ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${QRB_BUILD} --prefix ${QRB_PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE status)
set(ENV{DESTDIR} "${destdir}")
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE ${scratch})
  message(FATAL_ERROR "the install rules of ${QRB_BUILD} did not run")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${scratch} ${scratch}/*)
file(REMOVE_RECURSE ${scratch})
foreach(file ${installed})
  set(target "${destdir}/${file}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    message(STATUS "Removing ${target}")
    file(REMOVE "${target}")
  endif()
endforeach()
# Only the documentation folder (and the rules folder in it) is the
# program's alone: each goes once empty, the inner one first.
set(docdir "${destdir}${QRB_PREFIX}/share/doc/qrbtally")
foreach(folder "${docdir}/rules" "${docdir}")
  if(IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
