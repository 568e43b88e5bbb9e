# What `cmake --install` puts where (GNUInstallDirs, FHS layout; the package uses prefix /usr):
#   bin/                                 gx114-configurator, gx114, gx114-sim
#   libexec/gx114-configurator/          the uploader Ethernet_Update, which the configurator runs
#   share/gx114-configurator/LANGUAGE/   language files (none yet)
#   share/gx114-configurator/MASTER/     where an administrator may put the firmware image
#   share/applications, share/icons/hicolor, share/metainfo   desktop entry, icons, AppStream
#   share/doc/gx114-configurator/        copyright and changelog.Debian.gz
# Tests, benchmarks and fuzzers are not installed. Included from the root CMakeLists.txt once
# the programs' targets exist and before the tests (tests/install uses its variables); includes
# the package description (GxPackage.cmake) at its end.
include(GNUInstallDirs)

set(GX_INSTALL_NAME gx114-configurator)
set(GX_INSTALL_UPLOADER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${GX_INSTALL_NAME})
set(GX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${GX_INSTALL_NAME})
set(GX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${GX_INSTALL_NAME})
set(GX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Installing and packaging take what is built and never start a build (`make install` and
# `cpack` otherwise build the whole tree first, tests included, which the package test must not
# do): build first, then install or package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Folders an installer creates get rwxr-xr-x whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The running program finds the uploader and the data folder relative to its own folder
# (src/project/install_layout.cpp), so that a copy installed under any prefix finds them.
file(RELATIVE_PATH gx_uploader_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/${GX_INSTALL_NAME})
file(RELATIVE_PATH gx_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${GX_INSTALL_NAME})
target_compile_definitions(gx_project PRIVATE
  GX_UPLOADER_DIR_FROM_BIN="${gx_uploader_from_bin}" GX_DATA_DIR_FROM_BIN="${gx_data_from_bin}")

# Executables get rwxr-xr-x from install(TARGETS); `cmake --install --strip` and the package
# strip them.
foreach(program gx114-configurator gx114 gx114-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(TARGETS Ethernet_Update RUNTIME DESTINATION ${GX_INSTALL_UPLOADER_DIR})

install(DIRECTORY DESTINATION ${GX_INSTALL_DATA_DIR}/LANGUAGE)
install(DIRECTORY DESTINATION ${GX_INSTALL_DATA_DIR}/MASTER)

if(GX_BUILD_GUI)
  install(FILES ${GX_PACKAGING_DIR}/gx114-configurator.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${GX_PACKAGING_DIR}/io.github.gx114.configurator.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${GX_PACKAGING_DIR}/icons/gx114-configurator.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The PNG renderings of every size (tools/render-icons.sh writes them).
  install(DIRECTORY ${GX_PACKAGING_DIR}/icons/hicolor/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor FILES_MATCHING PATTERN "*.png")
endif()

# The copyright file and the changelog as Debian policy wants them in the documentation
# folder: the changelog compressed with gzip -9n (best compression, no time stamp, so that
# the package's bytes do not change with the time of the build).
set(gx_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${gx_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${GX_PACKAGING_DIR}/debian/changelog
          ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${GX_PACKAGING_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(gx_package_changelog ALL DEPENDS ${gx_changelog})
install(FILES ${GX_PACKAGING_DIR}/debian/copyright ${gx_changelog}
        DESTINATION ${GX_INSTALL_DOC_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/GxPackage.cmake)
