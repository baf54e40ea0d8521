# The windows preset's toolchain file: the cross compiler of toolchain.cmake,
# and what this project's build finds against it. toolchain.cmake alone is
# what deps.sh builds Qt and GoogleTest with (and part of the key of its
# cache), so what only this project's build needs is written here.

include(${CMAKE_CURRENT_LIST_DIR}/toolchain.cmake)

# Qt and GoogleTest built for Windows: the folder deps.sh links to its
# newest build. Libraries and packages are searched there as in the MinGW
# tree.
set(CPFCNPJ_WINDOWS_DEPS "$ENV{HOME}/.cache/cpfcnpj/windows-deps" CACHE PATH
    "Qt and GoogleTest built for Windows (scripts/windows/deps.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CPFCNPJ_WINDOWS_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH ${CPFCNPJ_WINDOWS_DEPS})

# Qt's tools (moc, rcc, uic) are those of the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Build tools and tests of this build run as Windows programs under Wine,
# with the DLLs of that Qt on their path.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CPFCNPJ_WINDOWS_DEPS})
