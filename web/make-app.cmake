# Makes the web app's folder APP from the linked program PROGRAM (poprush.js, with its .wasm
# and .data beside it) and the page's files in PAGE:
#   - every file the page loads, under a name that carries a hash of its contents, so that
#     a server may let browsers keep it for ever;
#   - the page (index.html) and its manifest, which name those files;
#   - the service worker (sw.js), which precaches the page's files under a cache named by a
#     hash of their contents, so that a build with any file changed is a new cache;
#   - beside each file but the pictures, its gzip copy (ZOPFLI) and its brotli one (BROTLI).
# Run as: cmake -DPROGRAM=... -DPAGE=... -DAPP=... -DZOPFLI=... -DBROTLI=... -P make-app.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${APP})
file(MAKE_DIRECTORY ${APP}/icons ${APP}/art)

# Copies `source` into APP as `folder`NAME.HASH.EXT; sets `variable` to that name.
function(place_hashed source folder variable)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(extension ${source} LAST_EXT)
  set(placed ${folder}${name}.${hash}${extension})
  configure_file(${source} ${APP}/${placed} COPYONLY)
  set(${variable} ${placed} PARENT_SCOPE)
endfunction()

get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME_WE)
place_hashed(${PROGRAM} "" PROGRAM_JS)
place_hashed(${program_dir}/${program_name}.wasm "" PROGRAM_WASM)
place_hashed(${program_dir}/${program_name}.data "" PROGRAM_DATA)
place_hashed(${PAGE}/page.js "" PAGE_JS)
place_hashed(${PAGE}/page.css "" PAGE_CSS)
place_hashed(${PAGE}/art/logo.webp art/ LOADING_LOGO)
place_hashed(${PAGE}/art/turn.webp art/ TURN_PICTURE)
foreach(icon 192 512 maskable-512)
  string(MAKE_C_IDENTIFIER "ICON_${icon}" variable)
  string(TOUPPER ${variable} variable)
  place_hashed(${PAGE}/icons/icon-${icon}.png icons/ ${variable})
endforeach()
# The loading bar counts the bytes of the module and the assets as they arrive.
file(SIZE ${APP}/${PROGRAM_WASM} PROGRAM_WASM_BYTES)
file(SIZE ${APP}/${PROGRAM_DATA} PROGRAM_DATA_BYTES)
configure_file(${PAGE}/index.html ${APP}/index.html @ONLY)
configure_file(${PAGE}/manifest.webmanifest ${APP}/manifest.webmanifest @ONLY)

# What the page needs offline: itself (as the folder, its start URL), its manifest, its
# icon and every file it loads (the worker checks that it keeps each of them). The phone keeps
# the larger icons when the app is installed.
set(precached manifest.webmanifest ${ICON_192} ${LOADING_LOGO} ${TURN_PICTURE} ${PAGE_CSS}
  ${PAGE_JS} ${PROGRAM_JS} ${PROGRAM_WASM} ${PROGRAM_DATA})
file(SHA256 ${APP}/index.html contents)
set(PRECACHE "\"./\"")
foreach(file ${precached})
  file(SHA256 ${APP}/${file} hash)
  string(APPEND contents " ${file} ${hash}")
  string(APPEND PRECACHE ", \"${file}\"")
endforeach()
string(SHA256 CACHE_HASH "${contents}")
string(SUBSTRING ${CACHE_HASH} 0 16 CACHE_HASH)
configure_file(${PAGE}/sw.js ${APP}/sw.js @ONLY)

file(GLOB_RECURSE served LIST_DIRECTORIES false ${APP}/*)
foreach(file ${served})
  if(NOT file MATCHES "\\.(png|webp)$")
    execute_process(COMMAND ${ZOPFLI} --gzip ${file} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BROTLI} --best --keep ${file}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
