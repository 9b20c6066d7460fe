cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh prefix and checks that the program, its
# desktop entry and its icon land where desktops look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/koevra share/applications/koevra.desktop share/icons/hicolor/32x32/apps/koevra.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/koevra.desktop" entry)
# Matched as patterns: a list of lines would split the categories at ';'.
foreach(line "\nName=Koevra\n" "\nExec=koevra\n" "\nIcon=koevra\n" "\nCategories=AudioVideo.Audio.\n")
  if(NOT entry MATCHES "${line}")
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
