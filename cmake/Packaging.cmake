# Debian packages, made by `cpack -G DEB` in a release build. The game is the package
# "poprush"; the command-line downloader netfetch is "poprush-netfetch". A packager splits
# them: netfetch is a general network tool that no part of the game runs and that needs none
# of the game's libraries, and a player should not get a downloader in /usr/bin, nor someone
# who wants the downloader a game. Each package's dependencies come from the shared
# libraries its program links (dpkg-shlibdeps).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME poprush)
set(CPACK_PACKAGE_VENDOR "Pop Rush developers")
set(CPACK_PACKAGE_CONTACT "Pop Rush developers <developers@poprush.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game netfetch)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME poprush)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The first line of a description is the package's summary.
set(CPACK_DEBIAN_GAME_DESCRIPTION "tile-popping puzzle game
Tap a group of three or more touching tiles of one colour and the whole
group pops; the tiles above fall into the gaps and new ones drop in. Every
level is a 30-second race for a target score. Three modes of 20, 30 and 40
levels; every colour also has its own shape.")

set(CPACK_DEBIAN_NETFETCH_PACKAGE_NAME poprush-netfetch)
set(CPACK_DEBIAN_NETFETCH_PACKAGE_SECTION net)
set(CPACK_DEBIAN_NETFETCH_DESCRIPTION "resumable HTTP/1.1 file downloader
netfetch URL FILE [--resume] downloads one file over HTTP/1.1 with a
progress line; with --resume it goes on from where an earlier download
stopped. It is built on the network support library of Pop Rush.")

include(CPack)
