# The browser build's dependencies and page. Included from the top CMakeLists.txt under
# emscripten; scripts/web.sh builds the libraries into ISLANDS_WEB_DEPS first.
set(ISLANDS_WEB_DEPS "${CMAKE_SOURCE_DIR}/.cache/web-deps/prefix" CACHE PATH
    "SDL2, SDL2_mixer, Dear ImGui and SQLite built for wasm (scripts/web.sh)")
if(NOT EXISTS "${ISLANDS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in ${ISLANDS_WEB_DEPS}: build with scripts/web.sh")
endif()

# Header-only libraries, each from its own Debian folder (never the whole system include folder,
# whose C library headers are not emscripten's).
function(islands_header_target name dir)
  if(NOT EXISTS "${dir}")
    message(FATAL_ERROR "${name}: ${dir} is missing (scripts/web.sh installs it)")
  endif()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${dir} ${ARGN})
endfunction()
set(web_inc "${CMAKE_BINARY_DIR}/system-headers")
foreach(lib glm nlohmann spdlog fmt CLI stb)
  file(MAKE_DIRECTORY "${web_inc}/${lib}")
  if(NOT EXISTS "${web_inc}/${lib}/${lib}")
    file(CREATE_LINK /usr/include/${lib} "${web_inc}/${lib}/${lib}" SYMBOLIC)
  endif()
endforeach()
islands_header_target(glm::glm "${web_inc}/glm")
islands_header_target(nlohmann_json::nlohmann_json "${web_inc}/nlohmann")
islands_header_target(spdlog::spdlog "${web_inc}/spdlog" "${web_inc}/fmt")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
islands_header_target(CLI11::CLI11 "${web_inc}/CLI")
add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${ISLANDS_WEB_DEPS}/lib/libsqlite3.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${ISLANDS_WEB_DEPS}/include")

# SDL2, its mixer and ImGui (core, SDL2 backend) as paths: emcc's -lSDL2 would fetch a port.
add_library(islands_frontend_deps INTERFACE)
target_include_directories(islands_frontend_deps SYSTEM INTERFACE "${ISLANDS_WEB_DEPS}/include/SDL2"
                           "${ISLANDS_WEB_DEPS}/include/imgui" "${web_inc}/stb/stb")
target_link_libraries(islands_frontend_deps INTERFACE "${ISLANDS_WEB_DEPS}/lib/libimgui.a"
                      "${ISLANDS_WEB_DEPS}/lib/libSDL2_mixer.a" "${ISLANDS_WEB_DEPS}/lib/libSDL2.a")

# Inside the page's file system: the data file holds these two folders.
set(ISLANDS_ASSETS_PATH /assets)
set(ISLANDS_FONTS_PATH /fonts)
set(ISLANDS_DEBUG_FONT "")  # the debug overlay (F1) draws with the text font
# No typefaces for other scripts in the download: their letters show as '?' (Hebrew and Arabic
# come with the text font).
set(ISLANDS_FALLBACK_FONTS_PATH /fonts/none)

# What emscripten's C++ library of this Debian release lacks, for every source.
add_compile_options(-fwasm-exceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/src/web/compat/Compat.h")
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/web/compat)
add_link_options(-fwasm-exceptions)

find_program(ISLANDS_PYTHON python3 REQUIRED)

# The page: the program, its data file (only what the game loads), the page's own HTML, script,
# manifest, icons and service worker, and compressed copies for servers that can send them.
function(islands_web_page target)
  set(out "${CMAKE_SOURCE_DIR}/build/web")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_islands_state,_islands_storage_lost,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,addRunDependency,removeRunDependency
    # SDL's port would add these JS helpers itself (a file: CMake mangles their "$").
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ISLANDS_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_page.py
            --page ${CMAKE_SOURCE_DIR}/web/page --out ${out}
    COMMENT "page, icons, manifest, service worker and compressed copies")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_files})
endfunction()
