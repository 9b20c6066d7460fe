cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks that the program, its
# desktop entry, its metainfo and its icons land where desktops look for
# them, and that the entry and the metainfo pass their validators.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry_file "${PREFIX}/share/applications/koevra.desktop")
set(metainfo_file "${PREFIX}/share/metainfo/org.koevra.Koevra.metainfo.xml")
foreach(file bin/koevra share/applications/koevra.desktop share/metainfo/org.koevra.Koevra.metainfo.xml
             share/icons/hicolor/scalable/apps/koevra.svg share/doc/koevra/copyright)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Each size's icon is a PNG of that many pixels square (the width and height
# of its header chunk, big-endian, after the 8-byte signature and 8 bytes of
# chunk length and type).
foreach(size 48 64 128 256)
  set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/koevra.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  file(READ "${png}" header LIMIT 24 HEX)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" expected "${expected}")
  string(LENGTH "${expected}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(expected "${zeros}${expected}")
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${expected}${expected}$")
    message(FATAL_ERROR "${png} is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()

file(READ "${entry_file}" entry)
# Matched as patterns: a list of lines would split the categories at ';'.
foreach(line "\nName=Koevra\n" "\nExec=koevra\n" "\nIcon=koevra\n" "\nCategories=AudioVideo.Audio.\n")
  if(NOT entry MATCHES "${line}")
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()

foreach(check "desktop-file-validate;${entry_file}" "appstreamcli;validate;--no-net;${metainfo_file}")
  execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${check} failed (${result}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
