# cpack -G DEB in the build folder: a Debian package of what cmake --install installs, at the
# prefix the build was configured for (configure with -DCMAKE_INSTALL_PREFIX=/usr for a package
# to install system-wide, so that the manual pages name the paths the package installs).
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "VELKARO reads the spots of a DX cluster (telnet, a web cluster page or a recorded file),"
    "finds the stations' Maidenhead locators and the mode tag in each comment, and for sporadic-E"
    "spots shows the reflection point, the MUF of the cloud, and the FOT, azimuth, elevation and"
    "far square for the user's own station. velkaro-analyse does the same from the command line.")
string(REPLACE "mailto:" "" maker_mail "${VELKARO_MAKER_MAIL_LINK}")
set(CPACK_PACKAGE_CONTACT "VELKARO <${maker_mail}>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELKARO_MAKER_WEB_PAGE}")
# The libraries the programs link, found by dpkg-shlibdeps; and the window system plugins Qt
# loads at run time, which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The map's coastlines; without them it shows the grid and says what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "marble-qt-data")
include(CPack)
