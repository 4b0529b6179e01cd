# The browser build (emcmake, from tools/web.sh): the same game compiled to WebAssembly. The
# libraries come from TOLVAREN_WEB_DEPS (built from Debian's sources by tools/web-deps.sh); the
# header-only ones are the machine's own Debian copies, reached through TOLVAREN_WEB_HEADERS, a
# folder that holds nothing but them (the machine's /usr/include itself would shadow the
# browser's C library).
if(NOT TOLVAREN_WEB_HEADERS)
  message(FATAL_ERROR "the browser build needs TOLVAREN_WEB_HEADERS (run tools/web.sh)")
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TOLVAREN_WEB_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${TOLVAREN_WEB_HEADERS})
set(VALIJSON_INCLUDE_DIR ${TOLVAREN_WEB_HEADERS})

# The libraries that call each other are linked as groups; wasm-ld, like lld, finds symbols in
# any order, and takes the group markers only for their form.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

# The level loader and std::filesystem throw and catch; without this a throw aborts the page.
# The browser's own exceptions, not emscripten's JavaScript ones: those send every call inside a
# try through JavaScript, which made the game's start (building every scene once) twice as slow
# and the code a sixth larger.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(TOLVAREN_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# The page carries the font cut down to the characters the content's texts may use (the list
# `tolvaren check` holds them to): some 30 KB where the whole font is 760 KB. The desktop reads
# the system's whole font.
find_program(TOLVAREN_PYFTSUBSET pyftsubset REQUIRED)
set(TOLVAREN_FONT_CHARACTERS ${PROJECT_SOURCE_DIR}/content/fontCharacters.txt)
set(TOLVAREN_WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
add_custom_command(OUTPUT ${TOLVAREN_WEB_FONT}
  COMMAND ${TOLVAREN_PYFTSUBSET} ${TOLVAREN_FONT} --text-file=${TOLVAREN_FONT_CHARACTERS}
          --notdef-outline --output-file=${TOLVAREN_WEB_FONT}
  DEPENDS ${TOLVAREN_FONT} ${TOLVAREN_FONT_CHARACTERS}
  COMMENT "Cutting the font down to the content's characters")
add_custom_target(tolvaren_web_font DEPENDS ${TOLVAREN_WEB_FONT})

# The page loads tolvaren.js, which fetches tolvaren.wasm and the content package
# tolvaren.data (the content folder and the font, at the paths the desktop game reads them).
function(tolvaren_web_page target)
  # The content package is written at link time: a changed level must relink.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content_files} ${TOLVAREN_WEB_FONT})
  add_dependencies(${target} tolvaren_web_font)
  # The page's JavaScript inside the game reads its arguments as $0, $1 ... (after -Wpedantic).
  target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
  # How sharp the canvas is drawn on a dense screen: DrawingResolution.js says why.
  set(drawing_resolution ${PROJECT_SOURCE_DIR}/app/web/DrawingResolution.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${drawing_resolution})
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${TOLVAREN_WEB_FONT}@${TOLVAREN_FONT}"
    "SHELL:--js-library ${drawing_resolution}"
    # Scenes come and go; the heap grows as a long session needs.
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0)
endfunction()
