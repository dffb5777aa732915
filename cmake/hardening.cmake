# The hardening flags of a Debian build, for every build that has no
# sanitizer: a canary in each function with an array or an address taken,
# fortified string and memory functions of the C library where the compiler
# optimises (they need the optimiser to know the sizes), position-independent
# executables, and a read-only relocation table resolved at start.
#
#   cmake --preset release                      (hardened)
#   cmake -B build -DWEATHEROBS_HARDEN=OFF      (not)
#
# A sanitizer build (the asan and fuzz presets) leaves them out: the
# sanitizers check the same things better, and fortified functions hide
# some accesses from them.
include(CheckPIESupported)

if(WEATHEROBS_SANITIZE OR WEATHEROBS_FUZZ)
  set(_weatherobs_harden_default OFF)
else()
  set(_weatherobs_harden_default ON)
endif()
option(WEATHEROBS_HARDEN "Build with the hardening flags of a Debian package" ${_weatherobs_harden_default})

if(WEATHEROBS_HARDEN)
  add_compile_options(-fstack-protector-strong
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
