# Debian's hardening flags (what `dpkg-buildflags` gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, plus the stack clash and control
# flow protection newer dpkg adds) for builds whose caller chose no compiler
# or linker flags: `bash scripts/run` and plain `cmake` builds. A package build
# gets them from dpkg-buildflags through CXXFLAGS and LDFLAGS instead, and a
# caller's own flags are left as they are. Sanitizer builds are left alone too:
# the sanitizers intercept the very functions _FORTIFY_SOURCE replaces.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(CMAKE_CXX_FLAGS STREQUAL "" AND CMAKE_EXE_LINKER_FLAGS STREQUAL "" AND NOT BUYQV8_SANITIZE)
  set(buyqv8_hardening_flags -fstack-protector-strong -Wformat -Werror=format-security)
  foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "BUYQV8_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND buyqv8_hardening_flags ${flag})
    endif()
  endforeach()
  target_compile_options(buyqv8_flags INTERFACE ${buyqv8_hardening_flags})
  # Fortification works only on optimised code and warns without it.
  target_compile_definitions(buyqv8_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(buyqv8_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
