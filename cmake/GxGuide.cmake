# The user guide: docs/guide's Markdown pages built to HTML with cmark-gfm (a Debian package of
# the set-up) into build/data/guide, beside the build's languages, where the program of the
# build tree finds it (src/project/install_layout.cpp); installed into the data folder's guide.
# The field reference of every rule-table window is made from the program's schemas and texts
# (tools/guide-fields) and takes the place of the line "<!-- fields -->" of the window's page.
find_program(GX_CMARK_GFM cmark-gfm)
if(NOT GX_CMARK_GFM)
  message(WARNING "cmark-gfm not found: the user guide is not built (tools/bootstrap.sh installs it)")
  return()
endif()

add_executable(gx114-guide-fields ${PROJECT_SOURCE_DIR}/tools/guide-fields/main.cpp)
target_link_libraries(gx114-guide-fields PRIVATE gx_app)
set_target_properties(gx114-guide-fields PROPERTIES AUTOMOC OFF)

set(GX_GUIDE_SOURCE_DIR ${PROJECT_SOURCE_DIR}/docs/guide)
set(GX_GUIDE_DIR ${CMAKE_BINARY_DIR}/data/guide)
set(gx_guide_fields_dir ${CMAKE_BINARY_DIR}/guide-fields)
file(GLOB gx_guide_pages CONFIGURE_DEPENDS ${GX_GUIDE_SOURCE_DIR}/*.md)
file(GLOB gx_guide_pictures CONFIGURE_DEPENDS ${GX_GUIDE_SOURCE_DIR}/screenshots/*.png)
set(gx_guide_stamp ${CMAKE_BINARY_DIR}/data/guide.stamp)
add_custom_command(OUTPUT ${gx_guide_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${gx_guide_fields_dir} ${GX_GUIDE_DIR}
  COMMAND gx114-guide-fields ${gx_guide_fields_dir}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${GX_GUIDE_SOURCE_DIR} -DFIELDS=${gx_guide_fields_dir}
          -DOUT=${GX_GUIDE_DIR} -DCMARK=${GX_CMARK_GFM}
          -P ${PROJECT_SOURCE_DIR}/cmake/GxGuideHtml.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${gx_guide_stamp}
  DEPENDS ${gx_guide_pages} ${gx_guide_pictures} gx114-guide-fields
          ${PROJECT_SOURCE_DIR}/cmake/GxGuideHtml.cmake ${GX_GUIDE_SOURCE_DIR}/guide.css
  COMMENT "Building the user guide into ${GX_GUIDE_DIR}"
  VERBATIM)
add_custom_target(gx_guide ALL DEPENDS ${gx_guide_stamp})
if(TARGET gx114-configurator)
  add_dependencies(gx114-configurator gx_guide)
endif()

# The guide is read from the windows (F1, Help): it comes with the desktop package.
install(DIRECTORY ${GX_GUIDE_DIR}/ DESTINATION ${GX_INSTALL_DATA_DIR}/guide COMPONENT configurator)
