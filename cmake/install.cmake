# Installing the programs, their manual pages and the documentation, and the
# Debian package made from that installation:
#
#   cmake --install build/release --prefix /usr/local
#   cd build/release && cpack            (a .deb in the build folder)
#
# Programs go to bin/, manual pages to share/man/man1/ (compressed, as
# Debian has them), the documentation and the copyright file to
# share/doc/<project>/. A program that is not part of the build is left out.
include(GNUInstallDirs)
find_program(WEATHEROBS_GZIP gzip REQUIRED)

set(_weatherobs_programs wfdist sfobex windrose obsimport windclim)
foreach(_program IN LISTS _weatherobs_programs)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    set(_page ${PROJECT_SOURCE_DIR}/docs/man/${_program}.1)
    if(EXISTS ${_page})
      # gzip -9n: best compression, no name or time stamp, the same bytes each build.
      set(_compressed ${PROJECT_BINARY_DIR}/man/${_program}.1.gz)
      add_custom_command(OUTPUT ${_compressed}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                         COMMAND ${WEATHEROBS_GZIP} -9n -c ${_page} > ${_compressed}
                         DEPENDS ${_page} VERBATIM)
      add_custom_target(${_program}_manual_page ALL DEPENDS ${_compressed})
      install(FILES ${_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
    endif()
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT programs)

# The documentation keeps the layout of the source tree, so that the links
# of README.md to docs/ still work where it is installed; the read-me text of
# sfobex, which its banner names, stands beside README.md.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
file(GLOB _weatherobs_docs ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${_weatherobs_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT programs)
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/SFOBEX.RME)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/SFOBEX.RME DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT programs)
endif()

# --- the Debian package ----------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "weatherobs maintainers <weatherobs@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "weatherobs maintainers <weatherobs@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Hourly surface weather observations: wind summaries, wind roses and card expansion")
set(CPACK_PACKAGE_DESCRIPTION
    "wfdist prints the wind frequency distribution of one station and year from \
80-column observation cards; windrose draws the same tally as an SVG wind \
rose; sfobex edits a compressed hourly file for completeness or expands it \
into the observation cards that wfdist reads; obsimport makes that compressed \
file from today's hourly observations (ISD full format, global-hourly CSV, \
other CSV); windclim counts cards, compressed records and its own tables into \
wind climate tables by direction sector and speed class, and merges them.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The programs need the C and C++ runtime libraries; obsimport also zlib and
# libcsv.
find_program(WEATHEROBS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WEATHEROBS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g, libcsv3")
endif()
include(CPack)
