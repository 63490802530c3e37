# The Debian package zephlin_<version>_<arch>.deb (scripts/package runs CPack
# over an installed build): the files of ZephlinInstall.cmake under /usr, the
# dependencies that dpkg-shlibdeps derives from the binaries, the library's
# shlibs, and maintainer scripts that make udev read the writer's rule at once.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephlin)
set(CPACK_PACKAGE_VENDOR veltrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zephlin maintainers <maintainers@veltrix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "flash programmer for Cortex-M0/M0+/M3 microcontrollers (USB writer box)")
set(CPACK_PACKAGE_DESCRIPTION
    "Zephlin programs the flash memory and option words of Cortex-M0, M0+ and M3
microcontrollers through the Zephlin USB HID writer box: Check ID, Erase, Blank
Check, Program, Verify, option words, whole-chip erase, checksum, dump and an
Auto sequence, project files (.kdx), ISP boot code and Off-Line Mode. It holds
the Qt program Zephlin_AP, the command-line programmer zephlin, the library
libZephlin_DLL with its header, and a udev rule that gives the logged-in user
the writer box.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
# Qt finds its windowing plugins at run time, so no library names them.
# The request form is drawn in DejaVu Sans Mono where Courier New is missing.
if(ZEPHLIN_BUILD_APP)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${ZEPHLIN_PACKAGING_DIR}/debian/postinst ${ZEPHLIN_PACKAGING_DIR}/debian/postrm
    ${ZEPHLIN_PACKAGING_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# What Debian asks of every package: its copyright and its changelog.
set(zephlin_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/zephlin)
install(FILES ${ZEPHLIN_PACKAGING_DIR}/debian/copyright DESTINATION ${zephlin_doc_dir})
configure_file(${ZEPHLIN_PACKAGING_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
zephlin_install_gzipped(${PROJECT_BINARY_DIR}/changelog changelog ${zephlin_doc_dir})

include(CPack)
