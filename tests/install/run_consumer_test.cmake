# Installs the build tree into a scratch prefix, then builds and runs a small
# host against the installed tree twice: through find_package(Quorvel) and
# through pkg-config. Both must create an object by programmatic name with
# no component path set: the runtime finds the installed components itself.
file(REMOVE_RECURSE ${WORK_DIR})
set(PREFIX ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX})

# Build with the flags of the tree (its sanitizers, if any).
file(STRINGS ${BINARY_DIR}/CMakeCache.txt sanitize REGEX "^QV_SANITIZE:BOOL=")
set(flags "")
if(sanitize MATCHES "=ON$")
  set(flags "-fsanitize=address,undefined")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install/consumer -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} "-DCMAKE_CXX_FLAGS=${flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -E env --unset=QV_COMPONENT_PATH ${WORK_DIR}/build/consumer)
if(NOT LAST_OUTPUT MATCHES "^[0-9A-F]+\n$")
  message(FATAL_ERROR "find_package consumer printed: ${LAST_OUTPUT}")
endif()

find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs quorvel
                OUTPUT_VARIABLE pc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know quorvel")
endif()
separate_arguments(pc UNIX_COMMAND "${pc}")
separate_arguments(flag_list UNIX_COMMAND "${flags}")
run(c++ ${flag_list} ${SOURCE_DIR}/tests/install/consumer/consumer.cpp ${pc}
    -Wl,-rpath,${PREFIX}/lib -o ${WORK_DIR}/consumer_pc)
run(${CMAKE_COMMAND} -E env --unset=QV_COMPONENT_PATH ${WORK_DIR}/consumer_pc)
if(NOT LAST_OUTPUT MATCHES "^[0-9A-F]+\n$")
  message(FATAL_ERROR "pkg-config consumer printed: ${LAST_OUTPUT}")
endif()
