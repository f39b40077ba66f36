# Deployment settings of the launcher, fixed at build time. The update base URL and the manifest
# URL are derived from them in one place (source/tools/Lansator/aplicatie/ConfigurareLansator.h.in).
# A host may carry ":port" (local test hosts do); without one the scheme's default port is used.
set(LANSATOR_GAZDA_ACTUALIZARE "update.tavorin2.ro" CACHE STRING "Update host name (may carry :port)")
set(LANSATOR_SCHEMA_ACTUALIZARE "https" CACHE STRING "Scheme of the update host: https or http")
set(LANSATOR_GAZDA_REZERVA "203.0.113.10" CACHE STRING "Fallback host, a literal IPv4 address reached over plain HTTP")
set(LANSATOR_SITE "https://www.tavorin2.ro" CACHE STRING "Web site address (no trailing slash)")
# A manifest body past this many bytes is refused before its signature is checked: a host in the
# update host's place could otherwise send an endless body into the 32-bit address space.
set(LANSATOR_MARIME_MAXIMA_MANIFEST 67108864 CACHE STRING "Largest manifest body accepted, in bytes")
if(NOT LANSATOR_MARIME_MAXIMA_MANIFEST MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "LANSATOR_MARIME_MAXIMA_MANIFEST must be a positive number of bytes")
endif()

# A release build (Windows, without tests) ships its fallback: the default is a documentation
# address (192.0.2.0/24, 198.51.100.0/24, 203.0.113.0/24) that no host answers.
if(WIN32 AND NOT LANSATOR_TESTE)
  if(LANSATOR_GAZDA_REZERVA STREQUAL "")
    message(FATAL_ERROR "LANSATOR_GAZDA_REZERVA is not set: a release build needs the fallback host's "
      "address (-DLANSATOR_GAZDA_REZERVA=A.B.C.D)")
  endif()
  if(LANSATOR_GAZDA_REZERVA MATCHES "^(192\\.0\\.2|198\\.51\\.100|203\\.0\\.113)\\.[0-9]+(:[0-9]+)?$")
    message(FATAL_ERROR "LANSATOR_GAZDA_REZERVA is ${LANSATOR_GAZDA_REZERVA}, a documentation address that no "
      "host answers: a release build needs the fallback host's real address (-DLANSATOR_GAZDA_REZERVA=A.B.C.D)")
  endif()
endif()
foreach(setare LANSATOR_GAZDA_ACTUALIZARE LANSATOR_GAZDA_REZERVA)
  if(NOT ${setare} MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${setare} must be a host name, optionally followed by :port")
  endif()
endforeach()

# The publishers' public keys, a list: a manifest is accepted only with a signature by one of them
# (two during a key rotation). Each is the hex of the uncompressed P-256 point (04 || X || Y,
# 130 characters), printed by "publicare key" or from a private key by
#   openssl ec -in privee.pem -pubout -outform DER | tail -c 65 | od -An -tx1 -v | tr -d ' \n'
# Lansator and LansatorConsola trust exactly these. In a Windows build with tests, the programs
# that are never shipped (test programs, LansatorDemo, LansatorConsolaDemo) also trust a key made
# for the build in <build>/cheie-test/, so that tests and demos can sign releases. A build without
# tests is a release build: it refuses to configure without a key.
set(LANSATOR_CHEI_PUBLICE "" CACHE STRING
  "Publishers' P-256 public keys for manifest signatures (a ;-separated list, each 04 || X || Y in hex)")
option(LANSATOR_MANIFEST_HTTPS_NESEMNAT
  "Accept a manifest without a signature when the update host itself answered over HTTPS" OFF)
if(LANSATOR_MANIFEST_HTTPS_NESEMNAT)
  set(LANSATOR_ACCEPTA_NESEMNAT_HTTPS true)
else()
  set(LANSATOR_ACCEPTA_NESEMNAT_HTTPS false)
endif()

set(cheiIncorporate "")
foreach(cheie IN LISTS LANSATOR_CHEI_PUBLICE)
  string(LENGTH "${cheie}" lungimeCheie)
  if(NOT cheie MATCHES "^04[0-9A-Fa-f]+$" OR NOT lungimeCheie EQUAL 130)
    message(FATAL_ERROR "LANSATOR_CHEI_PUBLICE: \"${cheie}\" is not 04 followed by the 128 hexadecimal digits of X and Y")
  endif()
  list(APPEND cheiIncorporate "${cheie}")
endforeach()

unset(LANSATOR_CHEIE_TEST_PRIVATA)
set(LANSATOR_CHEIE_TEST_INCORPORATA "")
if(WIN32 AND LANSATOR_TESTE)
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
  file(READ "${CMAKE_BINARY_DIR}/cheie-test/publica.der" cheieTest HEX)
  string(LENGTH "${cheieTest}" lungimeDer)
  math(EXPR inceputPunct "${lungimeDer} - 130")
  string(SUBSTRING "${cheieTest}" ${inceputPunct} 130 cheieTest)
  set(LANSATOR_CHEIE_TEST "${cheieTest}")
  set(LANSATOR_CHEIE_TEST_INCORPORATA "\"${cheieTest}\",")
  message(STATUS "Test programs, LansatorDemo and LansatorConsolaDemo trust the test key "
    "${LANSATOR_CHEIE_TEST_PRIVATA}; Lansator and LansatorConsola do not")
endif()
if(WIN32 AND NOT cheiIncorporate)
  if(NOT LANSATOR_TESTE AND NOT LANSATOR_MANIFEST_HTTPS_NESEMNAT)
    message(FATAL_ERROR "LANSATOR_CHEI_PUBLICE is not set: a release build needs the publishers' public keys "
      "(a launcher without any refuses every manifest)")
  endif()
  message(WARNING "LANSATOR_CHEI_PUBLICE is not set: the launcher refuses every manifest "
    "(with LANSATOR_MANIFEST_HTTPS_NESEMNAT, every one but an unsigned one from the update host over HTTPS)")
endif()
# C++ initialiser of the built-in key table.
list(TRANSFORM cheiIncorporate PREPEND "\"")
list(TRANSFORM cheiIncorporate APPEND "\",")
list(JOIN cheiIncorporate " " LANSATOR_CHEI_INCORPORATE)
