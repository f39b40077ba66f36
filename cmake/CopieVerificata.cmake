# lansator_verifica_sha256(FILE SHA256 WHAT): stops with a clear message when FILE is missing or
# its SHA-256 is not the pinned one.
# Run as a script (cmake -DSURSA=... -DDESTINATIE=... -DSHA256=... -P CopieVerificata.cmake) it
# checks SURSA and copies it to DESTINATIE, so the build embeds only the pinned bytes.
function(lansator_verifica_sha256 cale asteptat)
  if(NOT EXISTS "${cale}")
    message(FATAL_ERROR "${cale} not found: run scripts/setup.sh (or scripts/fonturi.sh) to fetch the pinned fonts")
  endif()
  file(SHA256 "${cale}" real)
  if(NOT real STREQUAL asteptat)
    message(FATAL_ERROR "${cale} has SHA-256 ${real}, not the pinned ${asteptat}: "
      "delete it and run scripts/fonturi.sh to fetch the pinned version")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SURSA)
  lansator_verifica_sha256("${SURSA}" "${SHA256}")
  configure_file("${SURSA}" "${DESTINATIE}.tmp" COPYONLY)
  file(RENAME "${DESTINATIE}.tmp" "${DESTINATIE}")
endif()
