# Installing the programs, their manual pages and the documentation, and the
# Debian package made from that installation:
#
#   cmake --install build/release --prefix /usr/local
#   cd build/release && cpack            (a .deb in the build folder)
#
# Programs go to bin/, manual pages to share/man/man1/ (compressed, as
# Debian has them), the documentation, the copyright file and the Debian
# changelog to share/doc/<project>/. A program that is not part of the build
# is left out.
#
# A packager names themselves once, at the configure step:
#
#   cmake --preset release -DWEATHEROBS_MAINTAINER="Name <user@example.org>"
include(GNUInstallDirs)
find_program(WEATHEROBS_GZIP gzip REQUIRED)
set(WEATHEROBS_MAINTAINER "weatherobs maintainers <maintainers@weatherobs.example.org>"
    CACHE STRING "The maintainer of the Debian package, as Name <address>")
# The Debian revision of the package of this upstream version.
set(WEATHEROBS_DEBIAN_REVISION 1)

# gzip -9n: best compression, no name or time stamp, the same bytes each
# build. A target of the default build makes OUTPUT from SOURCE.
function(weatherobs_gzip target source output)
  get_filename_component(_folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
                     COMMAND ${WEATHEROBS_GZIP} -9n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

set(_weatherobs_programs wfdist sfobex windrose obsimport windclim)
set(_installed_programs)
foreach(_program IN LISTS _weatherobs_programs)
  if(TARGET ${_program})
    list(APPEND _installed_programs ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    set(_page ${PROJECT_SOURCE_DIR}/docs/man/${_program}.1)
    if(EXISTS ${_page})
      set(_compressed ${PROJECT_BINARY_DIR}/man/${_program}.1.gz)
      weatherobs_gzip(${_program}_manual_page ${_page} ${_compressed})
      install(FILES ${_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
    endif()
  endif()
endforeach()
# The installed programs lose, with their symbols, the notes of the compiler
# and the linker that a Debian package does not ship (as its strip tool
# removes them).
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(_program ${_installed_programs})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${_program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()" COMPONENT programs)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/cmake/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT programs)
# The Debian changelog, its entry signed by the maintainer.
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.Debian.in ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
weatherobs_gzip(debian_changelog ${PROJECT_BINARY_DIR}/changelog.Debian
                ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT programs)
# What lintian reports of the package that is meant as it is, each with its
# reason.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${PROJECT_NAME} COMPONENT programs)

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
set(CPACK_PACKAGE_CONTACT "${WEATHEROBS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WEATHEROBS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${WEATHEROBS_DEBIAN_REVISION})
# Debian's form: a synopsis under 80 columns, the lines of the long
# description under 80 too.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "wind summaries, wind roses and card expansion of hourly weather observations")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Console programs for the hourly surface observations of a weather station:\n"
  "wfdist prints the wind frequency distribution of one station and year from\n"
  "80-column observation cards, counts by direction and speed class with the\n"
  "fraction of calms, in fixed columns as older runs printed it; windrose draws\n"
  "the same tally as an SVG wind rose, or writes it as CSV or JSON; sfobex\n"
  "lists the missing fields of a compressed hourly file or expands it into the\n"
  "observation cards that wfdist reads; obsimport makes that compressed file\n"
  "from hourly observations as they are published today (ISD full format,\n"
  "plain or gzip; ISD-Lite; global-hourly CSV; any other CSV); windclim counts\n"
  "cards, compressed records and its own tables into wind climate tables by\n"
  "direction sector and speed class, and merges them.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The programs need the C and C++ runtime libraries; obsimport also zlib and
# libcsv; windclim librsvg, cairo and GLib for its PNG and PDF.
find_program(WEATHEROBS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(WEATHEROBS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # windclim loads librsvg and cairo (and so GLib) only when it first draws
  # a PNG or PDF, so they are not among the libraries its file names:
  # dpkg-shlibdeps cannot find them, and they are named here.
  if(TARGET windclim)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-2, libcairo2, libglib2.0-0")
  endif()
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, zlib1g, libcsv3, librsvg2-2, libcairo2, libglib2.0-0")
endif()
include(CPack)
