# Deployment settings of the launcher, fixed at build time. The update base URL and the manifest
# URL are derived from them in one place (source/tools/Lansator/aplicatie/ConfigurareLansator.h.in).
# A host may carry ":port" (local test hosts do); without one the scheme's default port is used.
set(LANSATOR_GAZDA_ACTUALIZARE "update.tavorin2.ro" CACHE STRING "Update host name (may carry :port)")
set(LANSATOR_SCHEMA_ACTUALIZARE "https" CACHE STRING "Scheme of the update host: https or http")
set(LANSATOR_GAZDA_REZERVA "203.0.113.10" CACHE STRING "Fallback host, a literal IPv4 address reached over plain HTTP")
set(LANSATOR_SITE "https://www.tavorin2.ro" CACHE STRING "Web site address (no trailing slash)")

foreach(setare LANSATOR_GAZDA_ACTUALIZARE LANSATOR_GAZDA_REZERVA)
  if(NOT ${setare} MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${setare} must be a host name, optionally followed by :port")
  endif()
endforeach()
