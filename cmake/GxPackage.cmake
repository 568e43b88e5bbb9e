# The Debian packages, built from the build folder with `cpack -G DEB`: what cmake --install
# puts into a prefix (GxInstall.cmake), under /usr, binaries stripped, one package per install
# component: gx114-cli (the command line, the simulator and the uploader, for a control node or
# a CI runner without a desktop) and gx114-configurator (the desktop program), which depends on
# gx114-cli of the same version. Its version is the
# project version of the root CMakeLists.txt, which the program shows as its own (About window,
# gx114 --version), followed by the package revision.
set(GX_PACKAGE_MAINTAINER
    "GX114 Configurator developers <gx114-configurator@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(GX_PACKAGE_REVISION 1 CACHE STRING
    "Debian revision of the package (the version is the project version)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GX_INSTALL_NAME})
set(CPACK_PACKAGE_VENDOR "GX114 Configurator developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/gx114/configurator")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the GX114 OPC UA / EtherNet/IP gateway")
# The long description, lines already shorter than 80 columns (the summary goes first).
file(READ ${GX_PACKAGING_DIR}/debian/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# The install rules of the programs strip them (debug information stays in the build).
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GX_PACKAGE_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CPACK_PACKAGE_HOMEPAGE_URL})
# The Depends line comes from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's description carries its own summary as its first line. CPack would put the one
# summary of the project before each (CMake 3.25 has no summary per component), except where
# that summary is CPack's default one: hence the default.
set(gx_package_summary ${CPACK_PACKAGE_DESCRIPTION_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_COMPONENTS_ALL cli)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${GX_INSTALL_CLI_NAME})
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION electronics)
file(READ ${GX_PACKAGING_DIR}/debian/description-cli gx_cli_description)
string(STRIP "${gx_cli_description}" gx_cli_description)
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "command line of the GX114 gateway configurator\n${gx_cli_description}")
# The playbooks of the collection the package carries run on Debian's ansible-core.
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS ansible-core)
if(GX_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL configurator)
  set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_NAME ${GX_INSTALL_NAME})
  set(CPACK_COMPONENT_CONFIGURATOR_DESCRIPTION
      "${gx_package_summary}\n${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  # Depends on gx114-cli of the same version (and revision).
  set(CPACK_COMPONENT_CONFIGURATOR_DEPENDS cli)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  # The toolkit's own translations, so that its standard buttons and dialogs follow the
  # language chosen in the options; without them they stay English.
  set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_RECOMMENDS qt6-translations-l10n)
  # The windows are laid out for the program's own font (DejaVu Sans), which no library pulls
  # in.
  set(CPACK_DEBIAN_CONFIGURATOR_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
# Control files get the permissions Debian expects (0644, scripts 0755).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
