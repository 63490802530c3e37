# Where `cmake --install` puts Zephlin, in the layout of a Debian system when
# the prefix is /usr: the two programs in bin/, the library with its SONAME
# links in the library folder, the public header, the pkg-config file and the
# CMake package of the library, the udev rule that gives the logged-in user
# the writer box, the desktop entry with its icon, the manual pages and the
# bash completion of zephlin.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEPHLIN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Installs a text compressed as Debian wants manual pages and changelogs:
# gzip -9 without a time stamp, so that the same sources give the same file.
add_custom_target(zephlin_gzipped ALL)
function(zephlin_install_gzipped source name destination)
    set(gzipped ${PROJECT_BINARY_DIR}/gzipped/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzipped
        COMMAND gzip -9nc ${source} > ${gzipped}
        DEPENDS ${source})
    add_custom_target(zephlin_gzipped_${name} DEPENDS ${gzipped})
    add_dependencies(zephlin_gzipped zephlin_gzipped_${name})
    install(FILES ${gzipped} DESTINATION ${destination})
endfunction()
# Below the prefix: /usr/lib/udev/rules.d with the prefix /usr, which udev
# reads. With another prefix, udev reads the rule only once it is copied to
# /etc/udev/rules.d.
set(ZEPHLIN_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING
    "Where the writer box's udev rule is installed, relative to the prefix")

set(zephlin_programs zephlin)
if(ZEPHLIN_BUILD_APP)
    list(APPEND zephlin_programs Zephlin_AP)
endif()
install(TARGETS ${zephlin_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS Zephlin_DLL EXPORT Zephlin_DLLTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/engine/include/Zephlin_DLL.h
    ${PROJECT_BINARY_DIR}/engine/include/Zephlin_DLL_version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(zephlin_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Zephlin_DLL)
install(EXPORT Zephlin_DLLTargets NAMESPACE Zephlin_DLL:: DESTINATION ${zephlin_cmake_dir})
configure_package_config_file(${ZEPHLIN_PACKAGING_DIR}/cmake/Zephlin_DLLConfig.cmake.in
    ${PROJECT_BINARY_DIR}/Zephlin_DLLConfig.cmake INSTALL_DESTINATION ${zephlin_cmake_dir})
# Programs built against one major version keep working with its later minor
# releases; the SONAME follows the same rule.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Zephlin_DLLConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Zephlin_DLLConfig.cmake
    ${PROJECT_BINARY_DIR}/Zephlin_DLLConfigVersion.cmake DESTINATION ${zephlin_cmake_dir})

# The pkg-config file names the prefix it is installed under, which is known
# only when it is installed (`cmake --install --prefix`, CPack's /usr).
set(ZEPHLIN_PC_PREFIX "@ZEPHLIN_PC_PREFIX@")
configure_file(${ZEPHLIN_PACKAGING_DIR}/Zephlin_DLL.pc.in
    ${PROJECT_BINARY_DIR}/Zephlin_DLL.pc.in @ONLY)
install(CODE "
    set(ZEPHLIN_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/Zephlin_DLL.pc.in\"
        \"${PROJECT_BINARY_DIR}/installed/Zephlin_DLL.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/installed/Zephlin_DLL.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${ZEPHLIN_PACKAGING_DIR}/udev/70-zephlin-writer.rules
    DESTINATION ${ZEPHLIN_UDEV_RULES_DIR})
if(ZEPHLIN_BUILD_APP)
    install(FILES ${ZEPHLIN_PACKAGING_DIR}/desktop/zephlin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ZEPHLIN_PACKAGING_DIR}/desktop/zephlin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    zephlin_install_gzipped(${ZEPHLIN_PACKAGING_DIR}/man/Zephlin_AP.1 Zephlin_AP.1
        ${CMAKE_INSTALL_MANDIR}/man1)
endif()
zephlin_install_gzipped(${ZEPHLIN_PACKAGING_DIR}/man/zephlin.1 zephlin.1
    ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZEPHLIN_PACKAGING_DIR}/bash-completion/zephlin
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
