# Every dependency is checked here; a missing one names the Debian package
# that provides it.

set(MOX_QT_COMPONENTS
    "Core:qt6-base-dev"
    "Gui:qt6-base-dev"
    "Widgets:qt6-base-dev"
    "Network:qt6-base-dev"
    "Xml:qt6-base-dev"
    "PrintSupport:qt6-base-dev"
    "Concurrent:qt6-base-dev"
    "Test:qt6-base-dev"
    "Svg:qt6-svg-dev"
    "SvgWidgets:qt6-svg-dev"
    "Multimedia:qt6-multimedia-dev"
    "WebEngineCore:qt6-webengine-dev"
    "WebEngineWidgets:qt6-webengine-dev"
    "WebChannel:qt6-webchannel-dev"
    "WebSockets:qt6-websockets-dev"
    "UiTools:qt6-tools-dev"
    "LinguistTools:qt6-l10n-tools"
    "Core5Compat:qt6-5compat-dev")

find_package(Qt6 6.4 QUIET COMPONENTS Core)
if(NOT Qt6_FOUND)
  message(FATAL_ERROR "Qt 6 was not found: install the Debian package qt6-base-dev (or run scripts/install-deps.sh)")
endif()

foreach(entry IN LISTS MOX_QT_COMPONENTS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 comp)
  list(GET parts 1 pkg)
  find_package(Qt6${comp} QUIET)
  if(NOT Qt6${comp}_FOUND)
    message(FATAL_ERROR "Qt 6 module ${comp} was not found: install the Debian package ${pkg} (or run scripts/install-deps.sh)")
  endif()
endforeach()

find_package(ZLIB QUIET)
if(NOT ZLIB_FOUND)
  message(FATAL_ERROR "zlib was not found: install the Debian package zlib1g-dev")
endif()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config was not found: install the Debian package pkgconf")
endif()

pkg_check_modules(HUNSPELL QUIET IMPORTED_TARGET hunspell)
if(NOT HUNSPELL_FOUND)
  message(FATAL_ERROR "Hunspell was not found: install the Debian package libhunspell-dev")
endif()

# The X11 side of the native-window layer asks the X server about frames.
pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
if(NOT XCB_FOUND)
  message(FATAL_ERROR "libxcb was not found: install the Debian package libxcb1-dev")
endif()

# Test scripts move the real pointer through the X server's test extension.
pkg_check_modules(XTST QUIET IMPORTED_TARGET xtst x11)
if(NOT XTST_FOUND)
  message(FATAL_ERROR "libXtst was not found: install the Debian package libxtst-dev")
endif()

find_package(LibArchive QUIET)
if(NOT LibArchive_FOUND)
  message(FATAL_ERROR "libarchive was not found: install the Debian package libarchive-dev")
endif()

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)
