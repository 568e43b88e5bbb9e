# Debian's hardening for every program the packages install, taken from dpkg-buildflags with
# every hardening feature on (fortified functions, bind-now and read-only relocations, stack
# protector, format checks): its preprocessor and compiler flags for every file, its linker
# flags for every program. The optimisation and debugging levels stay the build type's. On by
# default where dpkg-buildflags is found, except in the sanitizer, fuzzing and debug builds,
# whose instrumentation or missing optimisation the fortified functions do not go with.
find_program(GX_DPKG_BUILDFLAGS dpkg-buildflags)
set(gx_build_flags_default OFF)
if(GX_DPKG_BUILDFLAGS AND NOT GX_SANITIZE AND NOT GX_BUILD_FUZZERS
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(gx_build_flags_default ON)
endif()
option(GX_DEBIAN_BUILD_FLAGS "Build with the hardening flags of dpkg-buildflags"
       ${gx_build_flags_default})

if(GX_DEBIAN_BUILD_FLAGS AND GX_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${GX_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE gx_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE gx_flags_result)
    if(NOT gx_flags_result EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(gx_flags UNIX_COMMAND "${gx_flags}")
    # The build type's levels; the path map names the folder dpkg-buildflags ran in.
    list(FILTER gx_flags EXCLUDE REGEX "^(-O[0-9gs]?|-g|-ffile-prefix-map=.*)$")
    set(gx_${kind} ${gx_flags})
  endforeach()
  add_compile_options(${gx_CPPFLAGS} ${gx_CXXFLAGS})
  add_link_options(${gx_LDFLAGS})
  message(STATUS "Debian build flags: ${gx_CPPFLAGS} ${gx_CXXFLAGS}; linking: ${gx_LDFLAGS}")
endif()
