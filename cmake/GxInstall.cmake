# What `cmake --install` puts where (GNUInstallDirs, FHS layout; the packages use prefix /usr),
# in two components, one Debian package each (GxPackage.cmake): "cli" (gx114, gx114-sim, the
# uploader, the languages, the MASTER folder, the Ansible collection: no Qt) and
# "configurator" (the desktop program and what the desktop needs), which depends on "cli".
#   bin/                                 gx114-configurator, gx114, gx114-sim
#   libexec/gx114-configurator/          the uploader Ethernet_Update, which the configurator runs
#   share/gx114-configurator/LANGUAGE/   the shipped language files, glossaries and flags
#   share/gx114-configurator/MASTER/     where an administrator may put the firmware image
#   share/applications, share/icons/hicolor, share/metainfo   desktop entry, icons, AppStream
#   share/gx114-configurator/ansible/    the Ansible collection's tarball (ansible-galaxy build)
#   share/doc/gx114-configurator/, share/doc/gx114-cli/   copyright and changelog.Debian.gz
# Tests, benchmarks and fuzzers are not installed. Included from the root CMakeLists.txt once
# the programs' targets exist and before the tests (tests/install uses its variables); includes
# the package description (GxPackage.cmake) at its end.
include(GNUInstallDirs)

# What is not said to be the desktop program's is the command line's.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME cli)
set(GX_INSTALL_NAME gx114-configurator)
set(GX_INSTALL_CLI_NAME gx114-cli)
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

# The languages the program ships: the language files, their glossaries and the flag pictures
# of data/LANGUAGE.
# Start-up copies each into the workspace's LANGUAGE when missing there. An installed copy
# takes them from its data folder; a build copies them into build/data/LANGUAGE, which the
# programs of the build tree find relative to bin/. (Not into build/share/..., whose existence
# would make the build count as an installed copy.) The list of files is part of the copy's
# inputs, so that a file added to or removed from data/LANGUAGE reaches the build's folder too.
set(GX_SHIPPED_LANGUAGE_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data/LANGUAGE)
set(GX_BUILD_LANGUAGE_DIR ${CMAKE_BINARY_DIR}/data/LANGUAGE)
file(GLOB gx_shipped_languages CONFIGURE_DEPENDS
     ${GX_SHIPPED_LANGUAGE_SOURCE_DIR}/*.lng ${GX_SHIPPED_LANGUAGE_SOURCE_DIR}/*.glossary
     ${GX_SHIPPED_LANGUAGE_SOURCE_DIR}/*.bmp)
list(SORT gx_shipped_languages)
set(gx_shipped_list ${CMAKE_BINARY_DIR}/data/shipped-languages.list)
file(CONFIGURE OUTPUT ${gx_shipped_list} CONTENT "${gx_shipped_languages}\n")
set(gx_shipped_stamp ${CMAKE_BINARY_DIR}/data/shipped-languages.stamp)
set(gx_copy_shipped)
if(gx_shipped_languages)
  set(gx_copy_shipped COMMAND ${CMAKE_COMMAND} -E copy ${gx_shipped_languages}
                              ${GX_BUILD_LANGUAGE_DIR})
endif()
add_custom_command(OUTPUT ${gx_shipped_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${GX_BUILD_LANGUAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GX_BUILD_LANGUAGE_DIR}
  ${gx_copy_shipped}
  COMMAND ${CMAKE_COMMAND} -E touch ${gx_shipped_stamp}
  DEPENDS ${gx_shipped_languages} ${gx_shipped_list}
  COMMENT "Copying the shipped languages into ${GX_BUILD_LANGUAGE_DIR}"
  VERBATIM)
add_custom_target(gx_shipped_languages ALL DEPENDS ${gx_shipped_stamp})
# Every program and test links the lower layer that looks for them.
add_dependencies(gx_project gx_shipped_languages)
file(RELATIVE_PATH gx_build_languages_from_bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
     ${GX_BUILD_LANGUAGE_DIR})

# The manual pages and --help name where the package (prefix /usr, GxPackage.cmake) keeps the
# uploader; one build makes the pages of the package and of any other install.
target_compile_definitions(gx_usage PRIVATE
  GX_INSTALLED_UPLOADER_DIR="/usr/${CMAKE_INSTALL_LIBEXECDIR}/${GX_INSTALL_NAME}")

target_compile_definitions(gx_project PRIVATE
  GX_UPLOADER_DIR_FROM_BIN="${gx_uploader_from_bin}" GX_DATA_DIR_FROM_BIN="${gx_data_from_bin}"
  GX_BUILD_LANGUAGE_DIR_FROM_BIN="${gx_build_languages_from_bin}")

# Executables get rwxr-xr-x from install(TARGETS); `cmake --install --strip` and the package
# strip them.
if(TARGET gx114-configurator)
  install(TARGETS gx114-configurator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT configurator)
endif()
install(TARGETS gx114 gx114-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Ethernet_Update RUNTIME DESTINATION ${GX_INSTALL_UPLOADER_DIR})
# Debian's tools find a .comment section (compiler versions) an unneeded one: the installed
# programs go without it.
find_program(GX_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})
if(GX_OBJCOPY)
  foreach(program bin/gx114 bin/gx114-sim ${GX_INSTALL_UPLOADER_DIR}/Ethernet_Update)
    install(CODE "execute_process(COMMAND \"${GX_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\")")
  endforeach()
  if(TARGET gx114-configurator)
    install(CODE "execute_process(COMMAND \"${GX_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/gx114-configurator\")"
            COMPONENT configurator)
  endif()
endif()

# The Ansible collection of ansible/, built by ansible-galaxy when the build machine has it,
# for a control node to install from the tarball (docs/fleet.md).
find_program(GX_ANSIBLE_GALAXY ansible-galaxy)
if(GX_ANSIBLE_GALAXY)
  file(GLOB_RECURSE gx_collection_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ansible/*)
  file(STRINGS ${PROJECT_SOURCE_DIR}/ansible/galaxy.yml gx_collection_version
       REGEX "^version: ")
  string(REPLACE "version: " "" gx_collection_version "${gx_collection_version}")
  set(GX_COLLECTION_TARBALL
      ${CMAKE_BINARY_DIR}/ansible/gx114-gateway-${gx_collection_version}.tar.gz)
  # Compressed again without the time of the build (gzip -n), so that the package's bytes do
  # not change with it.
  add_custom_command(OUTPUT ${GX_COLLECTION_TARBALL}
    COMMAND ${GX_ANSIBLE_GALAXY} collection build --force --output-path
            ${CMAKE_BINARY_DIR}/ansible ${PROJECT_SOURCE_DIR}/ansible
    COMMAND sh -c "gzip -dc \"$1\" | gzip -9n > \"$1.n\" && mv \"$1.n\" \"$1\"" sh
            ${GX_COLLECTION_TARBALL}
    DEPENDS ${gx_collection_files}
    COMMENT "Building the Ansible collection gx114.gateway"
    VERBATIM)
  add_custom_target(gx_ansible_collection ALL DEPENDS ${GX_COLLECTION_TARBALL})
  install(FILES ${GX_COLLECTION_TARBALL} DESTINATION ${GX_INSTALL_DATA_DIR}/ansible)
endif()

install(DIRECTORY DESTINATION ${GX_INSTALL_DATA_DIR}/LANGUAGE)
if(gx_shipped_languages)
  install(FILES ${gx_shipped_languages} DESTINATION ${GX_INSTALL_DATA_DIR}/LANGUAGE)
endif()
install(DIRECTORY DESTINATION ${GX_INSTALL_DATA_DIR}/MASTER)

if(GX_BUILD_GUI)
  install(FILES ${GX_PACKAGING_DIR}/gx114-configurator.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT configurator)
  install(FILES ${GX_PACKAGING_DIR}/io.github.gx114.configurator.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT configurator)
  install(FILES ${GX_PACKAGING_DIR}/icons/gx114-configurator.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT configurator)
  # The PNG renderings of every size (tools/render-icons.sh writes them).
  install(DIRECTORY ${GX_PACKAGING_DIR}/icons/hicolor/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT configurator
          FILES_MATCHING PATTERN "*.png")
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
# Each package has its own documentation folder.
install(FILES ${GX_PACKAGING_DIR}/debian/copyright ${gx_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${GX_INSTALL_CLI_NAME})
if(GX_BUILD_GUI)
  install(FILES ${GX_PACKAGING_DIR}/debian/copyright ${gx_changelog}
          DESTINATION ${GX_INSTALL_DOC_DIR} COMPONENT configurator)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/GxPackage.cmake)
