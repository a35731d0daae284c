# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64-*.cmake):
# the services, the system, the Windows plug-in library prelvanto.dll and
# the test suites that need no database, run under Wine by test.sh.
# Debian has no Qt for mingw: the Linux front ends are not built. libzip and
# pugixml are cross-built from Debian's source packages by
# scripts/windows-libs/sheet-libs.sh (PRELVANTO_SHEET_LIBS names its
# folder). The Firebird client is loaded at run time (db/ClientLibrary.h),
# so only its headers are needed here.

add_compile_options(-Wall -Wextra -Werror)
include(${CMAKE_SOURCE_DIR}/cmake/FloatingPoint.cmake)
# -O2 as the Linux build (gcc 12 gives false -Wrestrict warnings at -O3).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# The C and C++ run-time libraries and the threads library inside each
# binary, so that prelvanto.dll and the test programs need no mingw DLLs
# beside them.
add_link_options(-static -static-libgcc -static-libstdc++)

find_package(Threads REQUIRED)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
include_directories(${CMAKE_SOURCE_DIR}/src)

# The Firebird headers are the same for every system (firebird-dev); only
# they are taken from the build machine, from a folder of their own so that
# no other Linux header is found.
find_path(FIREBIRD_HEADERS firebird/Interface.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PV_FIREBIRD_INCLUDE ${CMAKE_BINARY_DIR}/firebird-include)
file(MAKE_DIRECTORY ${PV_FIREBIRD_INCLUDE})
foreach(entry firebird ibase.h)
  if(NOT EXISTS ${PV_FIREBIRD_INCLUDE}/${entry})
    file(CREATE_LINK ${FIREBIRD_HEADERS}/${entry} ${PV_FIREBIRD_INCLUDE}/${entry} SYMBOLIC)
  endif()
endforeach()
add_library(Firebird::client INTERFACE IMPORTED)
set_target_properties(Firebird::client PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PV_FIREBIRD_INCLUDE}
  INTERFACE_COMPILE_DEFINITIONS PRELVANTO_FBCLIENT_AT_RUN_TIME)

# The .xlsx reader's libraries, static, with zlib from libz-mingw-w64-dev.
set(PRELVANTO_SHEET_LIBS "" CACHE PATH "Folder with the libzip/ and pugixml/ install trees for mingw")
if(NOT EXISTS "${PRELVANTO_SHEET_LIBS}/libzip/lib/libzip.a" OR
   NOT EXISTS "${PRELVANTO_SHEET_LIBS}/pugixml/lib/libpugixml.a")
  message(FATAL_ERROR "PRELVANTO_SHEET_LIBS does not hold libzip and pugixml built for mingw; "
          "scripts/build-windows.sh builds them (scripts/windows-libs/sheet-libs.sh)")
endif()
find_library(PV_MINGW_ZLIB NAMES libz.a REQUIRED)
add_library(Windows::libzip STATIC IMPORTED GLOBAL)
set_target_properties(Windows::libzip PROPERTIES
  IMPORTED_LOCATION ${PRELVANTO_SHEET_LIBS}/libzip/lib/libzip.a
  INTERFACE_INCLUDE_DIRECTORIES ${PRELVANTO_SHEET_LIBS}/libzip/include
  INTERFACE_LINK_LIBRARIES "${PV_MINGW_ZLIB};advapi32")
add_library(Windows::pugixml STATIC IMPORTED GLOBAL)
set_target_properties(Windows::pugixml PROPERTIES
  IMPORTED_LOCATION ${PRELVANTO_SHEET_LIBS}/pugixml/lib/libpugixml.a
  INTERFACE_INCLUDE_DIRECTORIES ${PRELVANTO_SHEET_LIBS}/pugixml/include)

set(PRELVANTO_SERVICES platform ui db dataset sheet)
set(PRELVANTO_SYSTEM plugin stores workspace pricing persist promotions batch)
foreach(folder IN LISTS PRELVANTO_SERVICES)
  add_subdirectory(src/${folder})
endforeach()
add_library(pv_system STATIC src/workspace/ProcessState.cpp)
foreach(service IN LISTS PRELVANTO_SERVICES)
  target_link_libraries(pv_system PUBLIC pv_${service})
endforeach()
foreach(folder IN LISTS PRELVANTO_SYSTEM)
  add_subdirectory(src/${folder})
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/src/winview/CMakeLists.txt)
  add_subdirectory(src/winview)
endif()

# The plug-in library: the system and the five exports (cmake/prelvanto.def
# names them and nothing else), with the Win32 front end where it is built.
enable_language(RC)
add_library(prelvanto SHARED ${CMAKE_SOURCE_DIR}/cmake/prelvanto.def ${CMAKE_SOURCE_DIR}/cmake/prelvanto.rc)
set_target_properties(prelvanto PROPERTIES PREFIX "" OUTPUT_NAME prelvanto)
target_link_libraries(prelvanto PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pv_system>")
if(TARGET pv_winview)
  target_link_libraries(prelvanto PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pv_winview>")
endif()
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  # The stdcall exports are decorated (CallProc@32); the names in the .def
  # file are matched to them.
  target_link_options(prelvanto PRIVATE -Wl,--enable-stdcall-fixup)
endif()

# The Firebird client cross-built from Debian's sources
# (scripts/windows-libs/fbclient.sh): the database suites run with it and the
# installer carries it.
set(PRELVANTO_FBCLIENT "" CACHE PATH "Install tree of fbclient.dll built for mingw")

# The installer (installer/prelvanto.nsi), made with NSIS where it and the
# client are there: prelvanto-setup-VERSION-x64.exe or -x86.exe.
find_program(PV_MAKENSIS makensis)
if(PV_MAKENSIS AND PRELVANTO_FBCLIENT)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(PV_SETUP_ARCH x86)
  else()
    set(PV_SETUP_ARCH x64)
  endif()
  set(PV_SETUP ${CMAKE_BINARY_DIR}/prelvanto-setup-${PROJECT_VERSION}-${PV_SETUP_ARCH}.exe)
  set(PV_PAYLOAD ${CMAKE_BINARY_DIR}/installer-payload)
  add_custom_command(OUTPUT ${PV_SETUP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PV_PAYLOAD}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:prelvanto> ${PRELVANTO_FBCLIENT}/bin/fbclient.dll
            ${PRELVANTO_FBCLIENT}/bin/firebird.msg ${PV_PAYLOAD}
    # The library as installed carries no symbols (a third of its size).
    COMMAND ${CMAKE_STRIP} ${PV_PAYLOAD}/prelvanto.dll
    COMMAND ${PV_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DARCH=${PV_SETUP_ARCH} -DPAYLOAD=${PV_PAYLOAD}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/installer/dbconfig.ini -DOUTFILE=${PV_SETUP}
            ${CMAKE_SOURCE_DIR}/installer/prelvanto.nsi
    DEPENDS prelvanto ${CMAKE_SOURCE_DIR}/installer/prelvanto.nsi ${CMAKE_SOURCE_DIR}/installer/dbconfig.ini
            ${PRELVANTO_FBCLIENT}/bin/fbclient.dll
    COMMENT "Making the installer prelvanto-setup-${PROJECT_VERSION}-${PV_SETUP_ARCH}.exe"
    VERBATIM)
  add_custom_target(installer ALL DEPENDS ${PV_SETUP})
endif()

option(PRELVANTO_WINDOWS_TESTS "Build the test programs run under Wine" ON)
if(PRELVANTO_WINDOWS_TESTS)
  add_subdirectory(tests/windows)
endif()
