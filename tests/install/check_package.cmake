# Makes the Debian package of the build with cpack -G DEB, unpacks it into a scratch root and
# checks what it holds and needs: the files at the configured prefix and nothing else, the
# libraries and plugins it depends on, manual pages that name the paths it installs, a valid
# AppStream description, and programs that run from where they land.
# -DBUILD_DIR=<build folder> -DWORK_DIR=<scratch folder> -DPREFIX=<CMAKE_INSTALL_PREFIX>
# -DMETAINFO=<file name of the AppStream metainfo> -DVERSION=<project version>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND cpack -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${WORK_DIR}/*.deb")
if(NOT result EQUAL 0 OR NOT packages MATCHES "/velkaro_${VERSION}_[a-z0-9]+\\.deb$")
    message(FATAL_ERROR "cpack -G DEB failed or made no velkaro_${VERSION} package:\n${output}")
endif()

function(control field out)
    execute_process(COMMAND dpkg-deb --field "${packages}" ${field} OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
control(Package name)
control(Version version)
control(Depends depends)
control(Recommends recommends)
if(NOT name STREQUAL "velkaro" OR NOT version STREQUAL "${VERSION}")
    message(FATAL_ERROR "the package is ${name} ${version}")
endif()
# Found by dpkg-shlibdeps from the programs, and the window system plugins Qt loads at run time.
foreach(package libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libfmt9 qt6-qpa-plugins)
    if(NOT depends MATCHES "(^|, )${package}( |,|$)")
        message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
    endif()
endforeach()
if(NOT recommends STREQUAL "marble-qt-data")
    message(FATAL_ERROR "the package does not recommend the map's coastlines: ${recommends}")
endif()

set(root "${WORK_DIR}/root")
execute_process(COMMAND dpkg-deb -x "${packages}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${root}${PREFIX}" "${root}/*")
set(expected
    bin/velkaro
    bin/velkaro-analyse
    libexec/velkaro/velkaro-map-picture
    share/applications/velkaro.desktop
    share/icons/hicolor/256x256/apps/velkaro.png
    share/icons/hicolor/48x48/apps/velkaro.png
    share/icons/hicolor/scalable/apps/velkaro.svg
    share/man/man1/velkaro-analyse.1
    share/man/man1/velkaro.1
    share/metainfo/${METAINFO}
    share/velkaro/TelnetDXCluster.txt)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "the package holds, below ${PREFIX}:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The manual page names the shipped list where the package puts it.
file(READ "${root}${PREFIX}/share/man/man1/velkaro.1" page)
string(FIND "${page}" ".I ${PREFIX}/share/velkaro/TelnetDXCluster.txt\n" at)
if(at LESS 0)
    message(FATAL_ERROR "velkaro.1 does not name ${PREFIX}/share/velkaro/TelnetDXCluster.txt")
endif()
file(READ "${root}${PREFIX}/share/man/man1/velkaro-analyse.1" page)
string(FIND "${page}" ".I ${PREFIX}/libexec/velkaro/velkaro\\-map\\-picture\n" at)
if(at LESS 0)
    message(FATAL_ERROR "velkaro-analyse.1 does not name ${PREFIX}/libexec/velkaro/velkaro-map-picture")
endif()

execute_process(COMMAND appstreamcli validate --no-net "${root}${PREFIX}/share/metainfo/${METAINFO}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${output}")
endif()

# The programs run from the unpacked package, without any display: --version needs no window
# system.
foreach(program velkaro-analyse velkaro)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
            "${root}${PREFIX}/bin/${program}" --version
        RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT printed MATCHES "^(velkaro )?${VERSION}\n$")
        message(FATAL_ERROR "${program} --version from the package gave ${result}: ${printed}${errors}")
    endif()
endforeach()

# velkaro-analyse --map finds velkaro-map-picture where the package puts it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
        "${root}${PREFIX}/bin/velkaro-analyse" --map "${WORK_DIR}/map.png" --size 64x64 --locator JO40AA -
    INPUT_FILE /dev/null RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/map.png")
    message(FATAL_ERROR "velkaro-analyse --map from the package gave ${result}: ${errors}")
endif()
