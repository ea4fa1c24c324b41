# Installs the build tree into a scratch prefix, then builds and runs a small
# host against the installed tree twice: through find_package(Quorvel) and
# through pkg-config. Both must create an object by programmatic name with
# no component path set: the runtime finds the installed components itself.
# Then the installed qv and Python module run without LD_LIBRARY_PATH from
# the prefix and from a copy of it elsewhere, and a host that links only the
# runtime finds a class through its registration alone.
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

# The installed host, as installed and moved, with no library path set.
file(COPY ${PREFIX}/ DESTINATION ${WORK_DIR}/moved)
foreach(root IN ITEMS ${PREFIX} ${WORK_DIR}/moved)
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=QV_COMPONENT_PATH
      ${root}/bin/qv call qvhelper.GUID Generate)
  if(NOT LAST_OUTPUT MATCHES "^[0-9A-F]+\n$")
    message(FATAL_ERROR "${root}/bin/qv printed: ${LAST_OUTPUT}")
  endif()
endforeach()

# The Python module, as installed and moved, finds the runtime beside the
# prefix's other libraries (Debian's interpreter; the sanitizer runtime,
# when the tree has one, loaded first). No ";" in the script: run() takes
# its arguments as a list.
file(GLOB_RECURSE modules RELATIVE ${PREFIX} ${PREFIX}/lib*/quorvel.*.so)
if(modules)
  set(preload "")
  if(sanitize MATCHES "=ON$")
    execute_process(COMMAND c++ -print-file-name=libasan.so OUTPUT_VARIABLE libasan
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(preload LD_PRELOAD=${libasan} ASAN_OPTIONS=detect_leaks=0)
  endif()
  get_filename_component(module_dir ${modules} DIRECTORY)
  foreach(root IN ITEMS ${PREFIX} ${WORK_DIR}/moved)
    run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=QV_COMPONENT_PATH
        PYTHONPATH=${root}/${module_dir} ${preload}
        /usr/bin/python3 -c "import quorvel\nprint(quorvel.CreateObject('qvhelper.GUID').Generate())")
    if(NOT LAST_OUTPUT MATCHES "^[0-9A-F]+\n$")
      message(FATAL_ERROR "python3 with ${root}/${module_dir} printed: ${LAST_OUTPUT}")
    endif()
  endforeach()
endif()

# A registered library outside the search path: the runtime reads the
# registration through the registry store it loads from beside itself.
set(ENV{QV_REGISTRY_DIR} ${WORK_DIR}/registry)
file(GLOB helper ${WORK_DIR}/moved/lib*/quorvel/libqvhelper.so)
file(MAKE_DIRECTORY ${WORK_DIR}/registered)
file(RENAME ${helper} ${WORK_DIR}/registered/libqvhelper.so)
run(${WORK_DIR}/moved/bin/qv register ${WORK_DIR}/registered/libqvhelper.so)
file(GLOB helper_left ${PREFIX}/lib*/quorvel/libqvhelper.so)
file(RENAME ${helper_left} ${WORK_DIR}/libqvhelper.so.away)
run(${CMAKE_COMMAND} -E env --unset=QV_COMPONENT_PATH ${WORK_DIR}/build/consumer)
file(RENAME ${WORK_DIR}/libqvhelper.so.away ${helper_left})
if(NOT LAST_OUTPUT MATCHES "^[0-9A-F]+\n$")
  message(FATAL_ERROR "consumer with a registered library printed: ${LAST_OUTPUT}")
endif()
