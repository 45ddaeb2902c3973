# What `cmake --install` puts in place and what `make package` (CPack) makes
# of it: two Debian packages, the launcher and the reference service.
include(GNUInstallDirs)

install(TARGETS lumbrix lumbrix-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT launcher)
install(TARGETS lumbrix-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumbrix-service.service
  DESTINATION lib/systemd/system COMPONENT service)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumbrix)
set(CPACK_PACKAGE_VENDOR "Lumbrix")
set(CPACK_PACKAGE_CONTACT "Lumbrix maintainers <lumbrix@localhost>")
set(CPACK_PACKAGE_VERSION "${LUMBRIX_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop launcher that shows an application's published information")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL launcher service)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link come from dpkg-shlibdeps; what they load
# or start at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_LAUNCHER_PACKAGE_NAME lumbrix)
set(CPACK_DEBIAN_LAUNCHER_PACKAGE_DEPENDS "fonts-wqy-microhei, xdg-utils")
set(CPACK_COMPONENT_LAUNCHER_DESCRIPTION "Lumbrix launcher and its headless snapshot tool")

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME lumbrix-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/prerm")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVICE_DESCRIPTION "Lumbrix reference software-information service with its systemd unit")

include(CPack)
