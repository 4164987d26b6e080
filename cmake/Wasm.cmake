# The wasm build: the same game, library and host compiled by emscripten, with the headless runner
# as a program node runs (and programs/browser, when present, as the page's program).
# No SDL, no curl and no GoogleTest here: the services come from the runner itself or the browser.
#
#   cmake --preset wasm && cmake --build --preset wasm
#
# gives build/wasm/pellimore-headless.js and .wasm; run it as
#   node build/wasm/pellimore-headless.js --headless --script FILE ...

# Debian's emscripten finds its JavaScript helpers (node-acorn) only through NODE_PATH. The link
# runs them, so every link is given the folder, whatever the environment of the build.
find_path(PELLIMORE_NODE_MODULES acorn PATHS $ENV{NODE_PATH} /usr/share/nodejs /usr/lib/nodejs
          /usr/lib/node_modules NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${PELLIMORE_NODE_MODULES})

# nlohmann-json is header-only: its Debian headers serve the wasm compiler as they are. They are
# reached through a folder of their own so that no other header of /usr/include comes along.
find_path(PELLIMORE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PELLIMORE_WASM_INCLUDE ${CMAKE_BINARY_DIR}/wasm-include)
file(MAKE_DIRECTORY ${PELLIMORE_WASM_INCLUDE})
file(CREATE_LINK ${PELLIMORE_NLOHMANN_DIR}/nlohmann ${PELLIMORE_WASM_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${PELLIMORE_WASM_INCLUDE})

# The game catches exceptions (numbers that do not parse, say); wasm's own exceptions keep that
# small and fast. Node 20 and every current browser run them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# The flags every wasm program of the game links with, for programs/browser too.
set(PELLIMORE_WASM_NODE_FLAGS
  -sENVIRONMENT=node
  # The runner reads the assets and scripts and writes the data folder on the real file system.
  -sNODERAWFS=1
  # Emscripten 3.1.6's loader hands node 20's fetch a plain path; a synchronous compile reads the file.
  -sWASM_ASYNC_COMPILATION=0
  # main's return ends the process with its exit code, after standard output is flushed.
  -sEXIT_RUNTIME=1)
