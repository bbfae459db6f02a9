# Imported targets for the Debian packages the engine uses. Each is looked up
# once here; modules link the Quarn::<name> targets they need.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

function(quarn_pkg name)
  if(NOT TARGET Quarn::${name})
    pkg_check_modules(QUARN_PKG_${name} IMPORTED_TARGET GLOBAL ${ARGN})
    if(QUARN_PKG_${name}_FOUND)
      add_library(Quarn::${name} ALIAS PkgConfig::QUARN_PKG_${name})
    endif()
  endif()
endfunction()
