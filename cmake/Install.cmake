# What `cmake --install` gives a host: the libraries, their headers, a CMake package and a pkg-config file. And the
# examples that the desktop can open files with, with their desktop entries and icons.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/telbrin-${PROJECT_VERSION_MAJOR})
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Telbrin)

set_target_properties(telbrin telbrin-qt-widgets PROPERTIES INSTALL_RPATH $ORIGIN)
install(TARGETS telbrin telbrin-platform telbrin-qt-widgets EXPORT Telbrin INCLUDES DESTINATION ${headers})
install(DIRECTORY src/ DESTINATION ${headers} FILES_MATCHING PATTERN *.h PATTERN private EXCLUDE)

install(EXPORT Telbrin NAMESPACE Telbrin:: FILE TelbrinConfig.cmake DESTINATION ${package})
write_basic_package_version_file(TelbrinConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TelbrinConfigVersion.cmake DESTINATION ${package})

# Relative to the file itself, so that `--prefix` can still move the whole.
file(RELATIVE_PATH headers_from_libraries /${CMAKE_INSTALL_LIBDIR} /${headers})
file(CONFIGURE OUTPUT telbrin.pc @ONLY CONTENT [[
libdir=${pcfiledir}/..
includedir=${libdir}/@headers_from_libraries@

Name: Telbrin
Description: @PROJECT_DESCRIPTION@
Version: @PROJECT_VERSION@
Cflags: -I${includedir} -std=c++20
Libs: -L${libdir} -ltelbrin -ltelbrin-platform
]])
install(FILES ${PROJECT_BINARY_DIR}/telbrin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set_target_properties(telbrin-player telbrin-qt-host PROPERTIES INSTALL_RPATH $ORIGIN/../${CMAKE_INSTALL_LIBDIR})
install(TARGETS telbrin-player telbrin-qt-host)
foreach(entry telbrin-player org.telbrin.QtHost)
    install(FILES ${PROJECT_BINARY_DIR}/share/applications/${entry}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_BINARY_DIR}/share/icons/hicolor/scalable/apps/${entry}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
