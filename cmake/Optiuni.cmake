# Compiler settings shared by every target of the project.

# Warnings are errors for our own code; third-party code is compiled as it is.
set(LANSATOR_AVERTISMENTE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX WIN32_LEAN_AND_MEAN)
  # A static runtime: the programs run on a clean Windows with no extra DLL.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

if(LANSATOR_SANITIZERE)
  if(WIN32)
    message(FATAL_ERROR "sanitizers are for the native build only")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Applies the project's warning set to a target of our own.
function(lansator_avertismente tinta)
  target_compile_options(${tinta} PRIVATE ${LANSATOR_AVERTISMENTE})
endfunction()
