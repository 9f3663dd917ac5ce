# Install layout and the Debian package: `cmake --install build --prefix DIR`, `cpack -G DEB`.
# The program looks for its read-only files in ../share/busway from its own folder, so the
# program's folder must sit one level below the prefix.
if(EMSCRIPTEN)
  return()
endif()

set(BUSWAY_APP_ID example.busway.Busway)  # reversed from the homepage's domain
set(BUSWAY_RELEASE_DATE 2026-12-25)        # of PROJECT_VERSION; both go into the metadata
set(BUSWAY_INSTALL_BINDIR games CACHE STRING "Folder below the prefix for the program (Debian's games, or bin)")
if(BUSWAY_INSTALL_BINDIR MATCHES "/")
  message(FATAL_ERROR "BUSWAY_INSTALL_BINDIR must be one folder below the prefix, not ${BUSWAY_INSTALL_BINDIR}")
endif()
set(BUSWAY_DATADIR share/busway)

# Fonts: Debian's DejaVu Sans, linked from the game's data rather than copied (the package
# depends on fonts-dejavu-core). The build tree gets the same links beside the program.
set(BUSWAY_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(stage ${CMAKE_BINARY_DIR}/${BUSWAY_DATADIR})
file(MAKE_DIRECTORY ${stage}/fonts)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${BUSWAY_FONT_DIR}/${font})
    message(WARNING "${BUSWAY_FONT_DIR}/${font} is missing (Debian package fonts-dejavu-core): the game draws no text")
  endif()
  file(CREATE_LINK ${BUSWAY_FONT_DIR}/${font} ${stage}/fonts/${font} SYMBOLIC)
endforeach()

configure_file(data/icons/busway-64.png ${stage}/icon.png COPYONLY)  # the window's own icon
configure_file(data/busway.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/${BUSWAY_APP_ID}.metainfo.xml @ONLY)
configure_file(data/busway.6.in ${CMAKE_BINARY_DIR}/data/busway.6 @ONLY)

install(TARGETS busway RUNTIME DESTINATION ${BUSWAY_INSTALL_BINDIR})
install(DIRECTORY ${stage}/ DESTINATION ${BUSWAY_DATADIR})
install(FILES data/busway.desktop DESTINATION share/applications RENAME ${BUSWAY_APP_ID}.desktop)
install(FILES ${CMAKE_BINARY_DIR}/data/${BUSWAY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# Manual pages go compressed, as Debian ships them; -n keeps the file the same from build to build.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/busway.6.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/data/busway.6 > ${CMAKE_BINARY_DIR}/data/busway.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/data/busway.6 VERBATIM)
add_custom_target(busway_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/data/busway.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/busway.6.gz DESTINATION share/man/man6)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES data/icons/busway-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${BUSWAY_APP_ID}.png)
endforeach()
install(FILES data/icons/busway.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${BUSWAY_APP_ID}.svg)
install(FILES README.md DESTINATION share/doc/busway)

# The Debian package. Library dependencies come from dpkg-shlibdeps (dpkg-dev); the fonts are
# read from files, so that one is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME busway)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Busway developers")
set(CPACK_PACKAGE_CONTACT "The Busway developers <busway@busway.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bus-driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a city bus through a 3D road world: stop at bus stops and
open the doors for the passengers, answer their requests, obey traffic lights,
speed limits, police checks and toll plazas, and reach the destination to be
paid in coins to spend in the garage. Career mode drives jobs between four
stations; courtesy mode is ten timed levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://busway.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS espeak-ng)  # spoken announcements; tones without it
include(CPack)
