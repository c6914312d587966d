# Install layout and the Debian package, the way a Linux game ships:
#   <prefix>/bin/snake-arena
#   <prefix>/share/applications/<id>.desktop          (the desktop menu's entry)
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<id>.png (painted by the game's own art code)
# The fonts are the system's (fonts-dejavu-core), read from where Debian puts them.
include(GNUInstallDirs)

set(SA_APP_ID org.zendrik.SnakeArena)
set(SA_ICON_SIZES 48 64 128 256 512)
set(SA_ICON_ROOT ${CMAKE_BINARY_DIR}/icons/hicolor)

add_executable(sa_make_icons packaging/make_icons.cpp)
target_link_libraries(sa_make_icons PRIVATE sa_content sa_engine)
sa_warnings(sa_make_icons)

set(_sa_icon_files)
foreach(size ${SA_ICON_SIZES})
  list(APPEND _sa_icon_files ${SA_ICON_ROOT}/${size}x${size}/apps/${SA_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${_sa_icon_files}
  COMMAND sa_make_icons ${SA_ICON_ROOT} ${SA_APP_ID} ${SA_ICON_SIZES}
  DEPENDS sa_make_icons
  COMMENT "Painting the application icon at ${SA_ICON_SIZES} px"
  VERBATIM)
add_custom_target(sa_icons ALL DEPENDS ${_sa_icon_files})

install(TARGETS snake-arena RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${SA_ICON_ROOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The menu entry names the binary by its full installed path, so it starts from any prefix,
# also one whose bin/ is not on the PATH; the prefix is only known when installing.
install(CODE "
  set(SA_APP_ID ${SA_APP_ID})
  get_filename_component(_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)  # --prefix may be relative
  set(SA_INSTALLED_BINARY \"\${_prefix}/${CMAKE_INSTALL_BINDIR}/snake-arena\")
  set(_entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${SA_APP_ID}.desktop\")
  message(STATUS \"Installing: \${_entry}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/app.desktop.in\" \"\${_entry}\" @ONLY)
")

if(NOT SA_TOP_LEVEL)
  return()
endif()
set(CPACK_PACKAGE_NAME snake-arena)
set(CPACK_PACKAGE_VENDOR "Zendrik")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player snake arena game")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Snake Arena developers <snake-arena@zendrik.org>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# The install rules above see the final prefix (/usr) and write into the package's tree
# through DESTDIR, so the menu entry names /usr/bin/snake-arena.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above these lines and indents them as Debian's control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a snake across a square field, eat glowing pellets to grow, trade
length for speed by boosting, and outlast up to 80 computer-driven rivals.
Five match modes, a skin shop, boosters and a wheel of fortune.")
# The libraries the binary links are found from it. Named here: the fonts, which are data, and
# the GL and EGL loaders, which SDL opens only at run time to make the window's GL context (a
# minimal Debian lacks them and the window cannot open; they bring Mesa's drivers along).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
include(CPack)
