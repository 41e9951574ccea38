# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging. `cmake --install` (make install) puts the
# program, its manual page, the README, the copyright file and the changelog
# under CMAKE_INSTALL_PREFIX, below DESTDIR when that is set; `cpack -G DEB`
# (make deb) builds the Debian package of the same files; the uninstall
# target takes them away again.
include(GNUInstallDirs)

# The manual page and the changelog are installed compressed, as Debian
# keeps them; -n leaves the name and time out, so the same text gives the
# same bytes.
function(qrb_compressed text compressed)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/${text} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${text}
    COMMENT "Compressing ${text}")
endfunction()
set(QRB_MANPAGE_GZ ${CMAKE_BINARY_DIR}/qrbtally.1.gz)
set(QRB_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
qrb_compressed(doc/qrbtally.1 ${QRB_MANPAGE_GZ})
qrb_compressed(doc/changelog ${QRB_CHANGELOG_GZ})
add_custom_target(docs ALL DEPENDS ${QRB_MANPAGE_GZ} ${QRB_CHANGELOG_GZ})

install(TARGETS qrbtally RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QRB_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence in Debian's machine-readable form, which points to the
# system's copy of the GPL rather than carrying a second one.
# QRBT22.DOC is the manual the information screen names.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/doc/QRBT22.DOC ${CMAKE_SOURCE_DIR}/doc/copyright
  ${QRB_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example rules files of `qrbtally check --rules`.
install(FILES ${CMAKE_SOURCE_DIR}/doc/rules/iaru-r1-vhf.toml ${CMAKE_SOURCE_DIR}/doc/rules/uk-activity.toml
  ${CMAKE_SOURCE_DIR}/doc/rules/national-championship.toml ${CMAKE_SOURCE_DIR}/doc/rules/national-activity.toml
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/rules)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DQRB_BUILD=${CMAKE_BINARY_DIR} -DQRB_PREFIX=${CMAKE_INSTALL_PREFIX}
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what the install rules put in place")

set(QRB_MAINTAINER "qrbtally developers <qrbtally@example.org>" CACHE STRING
  "The Maintainer line of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qrbtally)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "score a VHF/UHF contest log by distance")
set(CPACK_PACKAGE_DESCRIPTION
  "qrbtally scores the log of a VHF/UHF amateur-radio contest by distance on an\n"
  "80x25 colour terminal: band, scoring rule, page totals and home locator are\n"
  "set, then each station's callsign and Maidenhead locator is typed in. It\n"
  "shows distance, bearing and points, flags duplicates, keeps the running,\n"
  "page and longest-distance totals, prints the log as it goes, and saves and\n"
  "loads the contest. The commands 'qrbtally qrb' and 'qrbtally score' do the\n"
  "same scoring without the screen, for contest managers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QRB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links (libc, ncursesw, libstdc++) become the
# Depends line, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# Tests of the program as a command on a shell: installed, packaged,
# documented, and its output refused.
file(GLOB QRB_PACKAGE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/package/*_test.sh)
foreach(script ${QRB_PACKAGE_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME package.${name}
    COMMAND bash ${script} $<TARGET_FILE:qrbtally> ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  # The install rules write their manifest into the build folder: one test
  # at a time runs them.
  set_tests_properties(package.${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK qrb_install_rules)
endforeach()
