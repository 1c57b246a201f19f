# The game in a browser page: the engine, the SDL backend, the game and the program,
# on the SDL2 stack, FreeType and tinyxml2 that scripts/install-web built for the web.
# No network library, no JNI library, no tests or benchmarks inside the page: the tests drive
# the page from outside, in a real browser.
set(POPRUSH_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
  "Where scripts/install-web put the libraries built for the web")
if(NOT EXISTS "${POPRUSH_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${POPRUSH_WEB_LIBS}: run scripts/install-web")
endif()

# The same target names as Debian's packages give, so the folders' lists stay as they are.
function(web_library name file include)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${POPRUSH_WEB_LIBS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${POPRUSH_WEB_LIBS}/${include}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
web_library(SDL2::SDL2 libSDL2.a include/SDL2)
web_library(freetype libfreetype.a include)
web_library(SDL2_image::SDL2_image libSDL2_image.a include/SDL2 SDL2::SDL2)
web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a include/SDL2 SDL2::SDL2)
web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a include/SDL2 "SDL2::SDL2;freetype")
web_library(tinyxml2::tinyxml2 libtinyxml2.a include)

# Debian's emcc finds its JavaScript parser through NODE_PATH when it links; the preset
# sets it for configuring, and this for every build, however it is started.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Small over fast, with whole-program optimisation at the link (web/libs builds the
# libraries the same way): the page's weight is what a first visit waits for.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto -Oz)
# The page names no folder of the machine that built it: a file's name in a message is
# written from the tree's root.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

find_package(Threads REQUIRED)

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(desktop)
add_subdirectory(web)
