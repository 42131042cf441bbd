# The steps the consumer tests share: each stops the test with a message naming what failed.

# Runs the command given after `what`.
function(vaxo_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed")
  endif()
endfunction()

# Installs the build tree into an empty `prefix`.
function(vaxo_install_into prefix)
  file(REMOVE_RECURSE ${prefix})
  vaxo_step("installing into ${prefix}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endfunction()

# The flags `pkg-config <option> vaxo` gives, as a list, in `out`.
function(vaxo_pkg_config option out)
  execute_process(COMMAND ${PKG_CONFIG} ${option} vaxo OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config ${option} vaxo failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()
