# Installs the build into a fresh DESTDIR under the prefix /usr and checks that every file
# lands where a Linux desktop and its user look for it, and nothing else is installed.
# -DBUILD_DIR=<build folder> -DDESTDIR=<scratch folder> -DSHIPPED_LIST=<the compiled-in list>
# -DMETAINFO=<file name of the AppStream metainfo>
file(REMOVE_RECURSE "${DESTDIR}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
set(root "${DESTDIR}/usr")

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
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${root}" "${DESTDIR}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The installed programs run from where they are.
foreach(program velkaro-analyse velkaro)
    # Without any display: --version needs no window system.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${root}/bin/${program} --version
        RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT version MATCHES "^(velkaro )?[0-9]+\\.[0-9]+\n$")
        message(FATAL_ERROR "${program} --version gave ${result}: ${version}${errors}")
    endif()
endforeach()

file(READ "${root}/share/applications/velkaro.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=VELKARO" "Exec=velkaro" "Icon=velkaro"
        "Terminal=false" "Categories=Network;HamRadio;Qt;")
    string(FIND "${entry}" "${line}\n" at)
    if(at LESS 0)
        message(FATAL_ERROR "velkaro.desktop lacks the line ${line}")
    endif()
endforeach()
if(NOT entry MATCHES "\nComment=[^\n]+\n")
    message(FATAL_ERROR "velkaro.desktop has no Comment")
endif()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${root}/share/applications/velkaro.desktop"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate:\n${output}")
    endif()
else()
    message(STATUS "desktop-file-validate not found; the entry's keys were checked only")
endif()

file(READ "${root}/share/icons/hicolor/scalable/apps/velkaro.svg" icon LIMIT 200)
if(NOT icon MATCHES "<svg ")
    message(FATAL_ERROR "velkaro.svg is no SVG picture")
endif()
# PNG pictures of the size their folder names: the width stands at byte 16, the height after it.
foreach(size_hex "48:00000030" "256:00000100")
    string(REPLACE ":" ";" size_hex "${size_hex}")
    list(GET size_hex 0 size)
    list(GET size_hex 1 hex)
    file(READ "${root}/share/icons/hicolor/${size}x${size}/apps/velkaro.png" header LIMIT 24 HEX)
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
        message(FATAL_ERROR "share/icons/hicolor/${size}x${size}/apps/velkaro.png is no ${size} pixel PNG")
    endif()
endforeach()

# The installed list is the one compiled into the program, byte for byte (CR LF lines).
file(SHA256 "${root}/share/velkaro/TelnetDXCluster.txt" installedList)
file(SHA256 "${SHIPPED_LIST}" shippedList)
if(NOT installedList STREQUAL shippedList)
    message(FATAL_ERROR "the installed cluster list differs from the shipped one")
endif()
# A title line, then name|host|port lines, all ended by CR LF (file(READ) drops the CRs; in
# the hex of an ASCII file every "0a" is a byte of its own).
file(READ "${root}/share/velkaro/TelnetDXCluster.txt" list)
if(NOT list MATCHES "^Telnet DX-Clusters for VELKARO: name\\|host\\|port\n([^|\n]+\\|[^|\n]+\\|[0-9]+\n)+$")
    message(FATAL_ERROR "the installed cluster list is not in its layout:\n${list}")
endif()
file(READ "${root}/share/velkaro/TelnetDXCluster.txt" hex HEX)
string(REGEX MATCHALL "0a" lineFeeds "${hex}")
string(REGEX MATCHALL "0d0a" lineEnds "${hex}")
list(LENGTH lineFeeds lineFeedCount)
list(LENGTH lineEnds lineEndCount)
if(NOT lineFeedCount EQUAL lineEndCount)
    message(FATAL_ERROR "the installed cluster list has lines without CR LF")
endif()

file(READ "${root}/share/man/man1/velkaro.1" page)
if(NOT page MATCHES "^\\.TH VELKARO 1 " OR page MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "velkaro.1 is not a finished manual page")
endif()

# velkaro-analyse --map finds the installed velkaro-map-picture and draws without any display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
        ${root}/bin/velkaro-analyse --map ${DESTDIR}-map.png --size 64x64 --locator JO40AA -
    INPUT_FILE /dev/null RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${DESTDIR}-map.png")
    message(FATAL_ERROR "velkaro-analyse --map from the installed programs gave ${result}: ${errors}")
endif()
file(READ "${DESTDIR}-map.png" header LIMIT 24 HEX)
file(REMOVE "${DESTDIR}-map.png")
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000004000000040$")
    message(FATAL_ERROR "velkaro-analyse --map from the installed programs drew no 64x64 PNG")
endif()
