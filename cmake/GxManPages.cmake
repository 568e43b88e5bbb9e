# Manual pages and shell completion: the pages of the four programs are written at build time
# into ${GX_MAN_DIR} by tools/manpage from the programs' usage tables (target gx_man_pages,
# part of ALL), and installed into section 1 of the manual with the bash completion of gx114.
include(GNUInstallDirs)

set(GX_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(GX_MAN_PAGE_FILES ${GX_MAN_DIR}/gx114.1 ${GX_MAN_DIR}/gx114-configurator.1
    ${GX_MAN_DIR}/gx114-sim.1 ${GX_MAN_DIR}/Ethernet_Update.1)
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/manpage ${CMAKE_BINARY_DIR}/tools/manpage)

# The pages of the four programs (the configurator's only when it is built), compressed.
set(installed_pages ${GX_MAN_DIR}/gx114.1.gz ${GX_MAN_DIR}/gx114-sim.1.gz
    ${GX_MAN_DIR}/Ethernet_Update.1.gz)
install(FILES ${installed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
if(GX_BUILD_GUI)
  install(FILES ${GX_MAN_DIR}/gx114-configurator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT configurator)
endif()

# bash-completion loads a command's completion from a file of the command's name.
set(completion ${PROJECT_SOURCE_DIR}/packaging/bash-completion/gx114)
install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        COMPONENT cli)
if(GX_BUILD_GUI)
  install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME gx114-configurator COMPONENT configurator)
endif()
