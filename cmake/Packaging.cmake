# Install rules and the Debian package (cpack -G DEB; scripts/package makes it from a Release build).
# An installed program runs as a plain user: nothing here is written at run time, every file the program writes
# lives under the user's own folders.

# The day version ${PROJECT_VERSION} was released, named in the AppStream metadata; changes with the version.
set(QUORVEL_RELEASE_DATE 2026-12-15)
set(QUORVEL_APPSTREAM_ID io.github.quorvel.Quorvel)

if(TARGET quorvel)
  install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Desktop entry, icons (the SVG and the PNG sizes made from it, see scripts/make-icons) and AppStream metadata.
install(FILES ${QUORVEL_ROOT}/data/desktop/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${QUORVEL_ROOT}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "quorvel.svg" PATTERN "quorvel.png")
set(QUORVEL_METAINFO ${QUORVEL_BINARY_ROOT}/data/${QUORVEL_APPSTREAM_ID}.metainfo.xml)
configure_file(${QUORVEL_ROOT}/data/desktop/${QUORVEL_APPSTREAM_ID}.metainfo.xml.in ${QUORVEL_METAINFO} @ONLY)
install(FILES ${QUORVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# What Debian's rules ask of every package: the machine-readable copyright file, the changelog and the manual
# page, the last two compressed with gzip at its best and without a time stamp.
set(QUORVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
install(FILES ${QUORVEL_ROOT}/data/debian/copyright DESTINATION ${QUORVEL_DOC_DIR})
find_program(QUORVEL_GZIP gzip REQUIRED)
set(QUORVEL_PACKAGE_DOCS)
foreach(pair "debian/changelog:changelog.gz" "quorvel.1:quorvel.1.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${QUORVEL_BINARY_ROOT}/data/${target}
                     COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${QUORVEL_GZIP} ${QUORVEL_ROOT}/data/${source}
                             ${QUORVEL_BINARY_ROOT}/data/${target}
                     DEPENDS ${QUORVEL_ROOT}/data/${source} VERBATIM)
  list(APPEND QUORVEL_PACKAGE_DOCS ${QUORVEL_BINARY_ROOT}/data/${target})
endforeach()
add_custom_target(quorvel_package_docs ALL DEPENDS ${QUORVEL_PACKAGE_DOCS})
install(FILES ${QUORVEL_BINARY_ROOT}/data/changelog.gz DESTINATION ${QUORVEL_DOC_DIR})
install(FILES ${QUORVEL_BINARY_ROOT}/data/quorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Zenva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zenva <contato@zenva.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workspace for organising files, pictures, music and videos")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quorvel is a single-user desktop workspace for organising files, pictures,\n"
       "music and videos. One main window hosts docked work forms grouped in\n"
       "sessions: a file manager with search, marking, macros, catalogues and a\n"
       "copy/move queue with pause, stop and undo; a batch renamer; an image\n"
       "manager with albums; a play bar; notes, suggestions mailed over SMTP, an\n"
       "internet monitor and a crash detector. Everything it keeps lives in text\n"
       "files under the user's documents folder. Its user interface is in Brazilian\n"
       "Portuguese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quorvel/quorvel)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the program links are worked out by dpkg-shlibdeps; these are what it loads without a link:
# Qt's image-format plugins (the platform plugin xcb comes with libqt6gui6), libVLC's plugins, the fonts the
# style sheets name, ImageMagick's extra coders (Windows metafiles) and the system's trusted certificates, which
# mail and the update check servers against. Qt's Wayland platform plugin serves Wayland
# sessions natively (XWayland works without it).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, vlc-plugin-base, fonts-dejavu-core, libmagickcore-6.q16-6-extra, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
