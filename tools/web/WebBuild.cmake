# The web build: the game's libraries and program compiled by Emscripten, and the static site
# around them (page, data packages, manifest, icons, service worker) in TACKLO_WEB_SITE.
#
# The asset tools, tests and benches stay native: the pictures, sounds, fonts and texts are taken
# from a native build tree (TACKLO_NATIVE_BUILD), whose catalogue compiler also writes the
# puzzle tables. The libraries come from tools/web/build-deps.sh, whose prefix is on
# CMAKE_PREFIX_PATH.
set(TACKLO_NATIVE_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH "The native build tree the assets come from")
set(TACKLO_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the static site is assembled")
set(native_assets ${TACKLO_NATIVE_BUILD}/assets)
foreach(needed ${native_assets}/low ${native_assets}/audio ${TACKLO_NATIVE_BUILD}/tools/tacklo_catalogue_compile)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the native tree first (make build)")
  endif()
endforeach()

# SSE2 rows through Emscripten's SIMD; -O3 for the program, whatever the native build type.
set(web_compile_flags -O3 -msimd128 -msse2)
add_compile_options(${web_compile_flags})

# The stb backend of SDL2_image decodes PNG itself, but the installed config still looks for
# libpng; an empty target answers it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

add_executable(tacklo_catalogue_compile IMPORTED)
set_target_properties(tacklo_catalogue_compile PROPERTIES IMPORTED_LOCATION ${TACKLO_NATIVE_BUILD}/tools/tacklo_catalogue_compile)

# The page's file system holds the assets under /assets (SDL's base path is "/").
set(TACKLO_ASSET_DIR /assets)

foreach(dir engine platform services progress ui play screens app)
  add_subdirectory(${dir})
endforeach()

# The program: one module started by the page (see web/page.js), its frame loop driven by the
# browser. Audio resumes on the first gesture ($autoResumeAudioContext); SDL built outside
# Emscripten's ports needs $dynCall linked in for its callbacks. (Both are named in a file, as a
# '$' does not pass through the build tool's shell unharmed.)
# The browser test reads the game through a few exported functions (app/web/WebProbe.cpp).
target_sources(tacklo-blocks PRIVATE ${PROJECT_SOURCE_DIR}/app/web/WebProbe.cpp)
set_target_properties(tacklo-blocks PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TACKLO_WEB_SITE} SUFFIX .js)
target_link_options(tacklo-blocks PRIVATE ${web_compile_flags} -flto
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/platform/web/library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall]" -lidbfs.js
  --pre-js ${PROJECT_SOURCE_DIR}/platform/web/storage.js)
set_property(TARGET tacklo-blocks APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/web/storage.js
  ${PROJECT_SOURCE_DIR}/platform/web/library-funcs.json)

# Data packages: what the first screens need, one per art folder (of which the page fetches the
# one start-up will choose), and the levels' music (every track of the sound recipes but the
# menus', number 0), which the page fetches behind the first screens.
set(file_packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
if(NOT EXISTS ${file_packager})
  message(FATAL_ERROR "Emscripten's file packager is not at ${file_packager}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/sound/recipes.txt level_music REGEX "^[^ #]+ +music +[1-9]")
list(TRANSFORM level_music REPLACE " .*" "")
if(NOT level_music)
  message(FATAL_ERROR "tools/sound/recipes.txt names no music for the levels")
endif()
# tacklo_data_package(NAME [FOLDERS f...] [FILES folder/file...] [EXCEPT file-name...])
function(tacklo_data_package name)
  cmake_parse_arguments(PARSE_ARGV 1 package "" "" "FOLDERS;FILES;EXCEPT")
  set(outputs ${TACKLO_WEB_SITE}/${name}.data ${TACKLO_WEB_SITE}/${name}.js)
  set(args)
  set(deps)
  foreach(folder ${package_FOLDERS})
    list(APPEND args --preload ${native_assets}/${folder}@/assets/${folder})
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${native_assets}/${folder}/*)
    list(APPEND deps ${folder_files})
  endforeach()
  foreach(file ${package_FILES})
    list(APPEND args --preload ${native_assets}/${file}@/assets/${file})
    list(APPEND deps ${native_assets}/${file})
  endforeach()
  if(package_EXCEPT)
    list(APPEND args --exclude)
    foreach(file ${package_EXCEPT})
      list(APPEND args */${file})
    endforeach()
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TACKLO_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      python3 ${file_packager} ${TACKLO_WEB_SITE}/${name}.data ${args} --js-output=${TACKLO_WEB_SITE}/${name}.js
    DEPENDS ${deps}
    COMMENT "Packing the web data package ${name}"
    VERBATIM)
  set(web_data_outputs ${web_data_outputs} ${outputs} PARENT_SCOPE)
endfunction()
set(web_data_outputs)
tacklo_data_package(common FOLDERS fonts globals audio EXCEPT ${level_music})
tacklo_data_package(art-low FOLDERS low)
tacklo_data_package(art-high FOLDERS high)
list(TRANSFORM level_music PREPEND audio/ OUTPUT_VARIABLE level_music_files)
tacklo_data_package(later FILES ${level_music_files})

# The page, its script, the manifest and the icons drawn by the native build.
set(web_src ${PROJECT_SOURCE_DIR}/web)
file(GLOB web_page_files CONFIGURE_DEPENDS ${web_src}/*)
list(FILTER web_page_files EXCLUDE REGEX "/sw\\.js\\.in$")
set(icon_dir ${TACKLO_NATIVE_BUILD}/desktop/icons/hicolor)
set(web_icons)
foreach(size 128 256 512)
  set(icon ${TACKLO_WEB_SITE}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_dir}/${size}x${size}/apps/org.quorvel.tackloblocks.png ${icon}
    DEPENDS ${icon_dir}/${size}x${size}/apps/org.quorvel.tackloblocks.png
    VERBATIM)
  list(APPEND web_icons ${icon})
endforeach()
set(web_page_outputs)
foreach(file ${web_page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${TACKLO_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TACKLO_WEB_SITE}/${name}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND web_page_outputs ${TACKLO_WEB_SITE}/${name})
endforeach()

# The service worker lists every file of the site and carries a version made from their
# contents, so that a new build replaces the offline copy and an unchanged one keeps it.
set(sw_output ${TACKLO_WEB_SITE}/sw.js)
add_custom_command(OUTPUT ${sw_output}
  COMMAND ${CMAKE_COMMAND} -DSITE=${TACKLO_WEB_SITE} -DTEMPLATE=${web_src}/sw.js.in -DOUTPUT=${sw_output}
    -P ${PROJECT_SOURCE_DIR}/tools/web/ServiceWorker.cmake
  DEPENDS tacklo-blocks ${web_data_outputs} ${web_page_outputs} ${web_icons} ${web_src}/sw.js.in
    ${PROJECT_SOURCE_DIR}/tools/web/ServiceWorker.cmake
  COMMENT "Writing the service worker"
  VERBATIM)

# A gzip copy beside each large file, which `make web-serve` and the browser test send to a
# browser that takes gzip (the wasm shrinks to about 40%; pictures and sounds are compressed
# already and gain a few percent).
set(web_gzip_outputs)
foreach(file tacklo-blocks.wasm tacklo-blocks.js common.data common.js art-low.data art-low.js
    art-high.data art-high.js later.data later.js)
  add_custom_command(OUTPUT ${TACKLO_WEB_SITE}/${file}.gz
    COMMAND gzip -9 -n -k -f ${TACKLO_WEB_SITE}/${file}
    DEPENDS ${TACKLO_WEB_SITE}/${file} tacklo-blocks
    VERBATIM)
  list(APPEND web_gzip_outputs ${TACKLO_WEB_SITE}/${file}.gz)
endforeach()
add_custom_target(tacklo_web_site ALL DEPENDS ${sw_output} ${web_gzip_outputs})
