# Installs into a staging prefix, moves the installed tree elsewhere (the .pc file must find it
# from its own place), then compiles, links and runs a program with the flags pkg-config gives.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config was not found when the build was configured")
endif()
vaxo_install_into(${STAGE})
set(moved ${STAGE}-moved)
file(REMOVE_RECURSE ${moved})
file(RENAME ${STAGE} ${moved})
set(ENV{PKG_CONFIG_PATH} ${moved}/${LIBDIR}/pkgconfig)

vaxo_pkg_config(--cflags cflags)
vaxo_pkg_config(--libs libs)
string(FIND "${cflags}" "-I${moved}/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the include directory does not follow the moved tree: ${cflags}")
endif()
separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
vaxo_step("building the consumer with `pkg-config --cflags --libs vaxo`"
  ${CXX} ${flags} ${cflags} ${SOURCE} -o ${moved}/consumer ${libs})
# A shared libvaxo is found where the moved tree now holds it.
set(ENV{LD_LIBRARY_PATH} "${moved}/${LIBDIR}:$ENV{LD_LIBRARY_PATH}")
vaxo_step("running the consumer" ${moved}/consumer)
