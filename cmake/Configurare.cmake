# Deployment settings of the launcher. The update base URL and the manifest URL are derived
# from them in one place (source/tools/Lansator/aplicatie/Configurare.h.in).
set(LANSATOR_GAZDA_ACTUALIZARE "update.tavorin2.ro" CACHE STRING "Update host name (may carry :port)")
set(LANSATOR_SCHEMA_ACTUALIZARE "https" CACHE STRING "Scheme of the update host: https or http")
set(LANSATOR_GAZDA_REZERVA "185.199.110.153" CACHE STRING "Fallback host, a literal IPv4 address reached over plain HTTP")
set(LANSATOR_SITE "https://www.tavorin2.ro" CACHE STRING "Web site address (no trailing slash)")
