# The libraries under the core's platform halves, as one target:
#   Debian   glibc's iconv (code page 936), libsodium (update signatures)
#   Windows  the system's code page 936, libgcrypt's Ed25519 (update signatures)
include_guard(GLOBAL)
add_library(VelmoraPlatformLibraries INTERFACE)
if(WIN32)
    # Debian's mingw-w64 build of libgcrypt, linked from its archives so that no DLL has to lie
    # beside the programs.
    find_library(VELMORA_GCRYPT_LIBRARY NAMES libgcrypt.a REQUIRED)
    find_library(VELMORA_GPG_ERROR_LIBRARY NAMES libgpg-error.a REQUIRED)
    find_path(VELMORA_GCRYPT_INCLUDE_DIR gcrypt.h REQUIRED)
    target_include_directories(VelmoraPlatformLibraries INTERFACE ${VELMORA_GCRYPT_INCLUDE_DIR})
    target_link_libraries(VelmoraPlatformLibraries INTERFACE
        ${VELMORA_GCRYPT_LIBRARY} ${VELMORA_GPG_ERROR_LIBRARY} ws2_32)
else()
    find_package(Iconv REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
    target_link_libraries(VelmoraPlatformLibraries INTERFACE Iconv::Iconv PkgConfig::SODIUM)
endif()
