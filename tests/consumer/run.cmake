# Installs into a staging prefix, then builds and runs a small project that finds the package.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)
vaxo_install_into(${STAGE})
file(REMOVE_RECURSE ${STAGE}-build)
vaxo_step("configuring the consumer" ${CMAKE_COMMAND} -S ${SOURCE} -B ${STAGE}-build
  -DCMAKE_PREFIX_PATH=${STAGE} -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
vaxo_step("building the consumer" ${CMAKE_COMMAND} --build ${STAGE}-build)
vaxo_step("running the consumer" ${STAGE}-build/consumer)
