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

# The publisher's public key that a new launcher must be signed with: hex of the uncompressed
# P-256 point (04 || X || Y, 130 characters), printed from the private key by
#   openssl ec -in privee.pem -pubout -outform DER | tail -c 65 | od -An -tx1 -v | tr -d ' \n'
# Empty: self-update never keeps a new launcher. A test build of the launcher without a key
# trusts a key made for it in <build>/cheie-test/, so that the tests can sign launchers.
set(LANSATOR_CHEIE_LANSATOR "" CACHE STRING
  "Publisher's P-256 public key for launcher signatures (130 hex characters: 04 || X || Y)")
set(LANSATOR_CHEIE_PUBLICA "${LANSATOR_CHEIE_LANSATOR}")
unset(LANSATOR_CHEIE_TEST_PRIVATA)
if(NOT LANSATOR_CHEIE_LANSATOR STREQUAL "" AND NOT LANSATOR_CHEIE_LANSATOR MATCHES "^04[0-9A-Fa-f]+$")
  message(FATAL_ERROR "LANSATOR_CHEIE_LANSATOR must be 04 followed by the hexadecimal X and Y of a P-256 point")
endif()
string(LENGTH "${LANSATOR_CHEIE_LANSATOR}" lungimeCheie)
if(NOT lungimeCheie EQUAL 0 AND NOT lungimeCheie EQUAL 130)
  message(FATAL_ERROR "LANSATOR_CHEIE_LANSATOR must have 130 hexadecimal characters, not ${lungimeCheie}")
endif()
if(lungimeCheie EQUAL 0 AND WIN32 AND LANSATOR_TESTE)
  set(LANSATOR_CHEIE_TEST_PRIVATA "${CMAKE_BINARY_DIR}/cheie-test/privee.pem")
  if(NOT EXISTS "${LANSATOR_CHEIE_TEST_PRIVATA}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/cheie-test")
    execute_process(COMMAND openssl ecparam -name prime256v1 -genkey -noout -out "${LANSATOR_CHEIE_TEST_PRIVATA}"
      RESULT_VARIABLE rezultat ERROR_QUIET)
    if(NOT rezultat EQUAL 0)
      message(FATAL_ERROR "openssl could not make the test key ${LANSATOR_CHEIE_TEST_PRIVATA}")
    endif()
  endif()
  execute_process(COMMAND openssl ec -in "${LANSATOR_CHEIE_TEST_PRIVATA}" -pubout -outform DER
    -out "${CMAKE_BINARY_DIR}/cheie-test/publica.der" RESULT_VARIABLE rezultat ERROR_QUIET)
  if(NOT rezultat EQUAL 0)
    message(FATAL_ERROR "openssl could not read the test key ${LANSATOR_CHEIE_TEST_PRIVATA}")
  endif()
  # The DER public key ends with the 65-byte point.
  file(READ "${CMAKE_BINARY_DIR}/cheie-test/publica.der" LANSATOR_CHEIE_PUBLICA HEX)
  string(LENGTH "${LANSATOR_CHEIE_PUBLICA}" lungimeDer)
  math(EXPR inceputPunct "${lungimeDer} - 130")
  string(SUBSTRING "${LANSATOR_CHEIE_PUBLICA}" ${inceputPunct} 130 LANSATOR_CHEIE_PUBLICA)
  message(WARNING "LANSATOR_CHEIE_LANSATOR is not set: this test build trusts launchers signed with the test key "
    "${LANSATOR_CHEIE_TEST_PRIVATA}. Set LANSATOR_CHEIE_LANSATOR (or build without tests) for a release.")
elseif(lungimeCheie EQUAL 0)
  message(STATUS "LANSATOR_CHEIE_LANSATOR is not set: self-update will never keep a new launcher")
endif()
