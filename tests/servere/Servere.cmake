# Test update hosts on loopback for the Windows build's HTTP and worker tests (README.md here).
# Include from a test folder's CMakeLists.txt, then give the test program
#   PROPRIETATI FIXTURES_REQUIRED servere_http ENVIRONMENT "LANSATOR_SERVERE=${LANSATOR_SERVERE}"
# The addresses are derived from the build folder, so that build trees of the same machine
# running their suites at once do not meet on the same address.
string(MD5 amprenta "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${amprenta}" 0 2 octet2)
string(SUBSTRING "${amprenta}" 2 2 octet3)
string(SUBSTRING "${amprenta}" 4 4 portBaza)
math(EXPR octet2 "0x${octet2} % 254 + 1")
math(EXPR octet3 "0x${octet3}")
math(EXPR portNginx "0x${portBaza} % 20000 + 20000")
math(EXPR portDefecte "${portNginx} + 1")
set(retea "127.${octet2}.${octet3}")
set(LANSATOR_SERVERE_DOSAR "${CMAKE_BINARY_DIR}/servere")
# Nothing listens on .3 and .4: connections there are refused.
set(LANSATOR_SERVERE "nginx=${retea}.1:${portNginx},defecte=${retea}.1:${portDefecte},defecte2=${retea}.2:${portDefecte},inchisa1=${retea}.3:${portDefecte},inchisa2=${retea}.4:${portDefecte},radacina=${LANSATOR_SERVERE_DOSAR}/radacina")

# The same addresses for scripts that start the hosts themselves (scripts/fum32.sh), and one more
# port of this tree's own for the demo update host.
math(EXPR portGazdaDemo "${portNginx} + 2")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/servere-adrese.sh CONTENT [[
LANSATOR_SERVERE='@LANSATOR_SERVERE@'
SERVERE_DOSAR='@LANSATOR_SERVERE_DOSAR@'
SERVERE_ADRESE=(@retea@.1:@portNginx@ @retea@.1:@portDefecte@ @retea@.2:@portDefecte@)
PORT_GAZDA_DEMO=@portGazdaDemo@
]] @ONLY)

get_property(servere_declarate GLOBAL PROPERTY LANSATOR_SERVERE_DECLARATE)
if(NOT servere_declarate)
  set_property(GLOBAL PROPERTY LANSATOR_SERVERE_DECLARATE TRUE)
  add_test(NAME servere.porneste
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/porneste.sh ${LANSATOR_SERVERE_DOSAR}
            ${retea}.1:${portNginx} ${retea}.1:${portDefecte} ${retea}.2:${portDefecte})
  set_tests_properties(servere.porneste PROPERTIES FIXTURES_SETUP servere_http TIMEOUT 60)
  add_test(NAME servere.opreste COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/opreste.sh ${LANSATOR_SERVERE_DOSAR})
  set_tests_properties(servere.opreste PROPERTIES FIXTURES_CLEANUP servere_http TIMEOUT 60)
endif()

# Test-side helpers: addresses, synthetic content, control of the fault server.
if(NOT TARGET lansator_teste_servere)
  add_library(lansator_teste_servere STATIC ${CMAKE_CURRENT_LIST_DIR}/ServereHttp.cpp)
  lansator_avertismente(lansator_teste_servere)
  target_include_directories(lansator_teste_servere PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(lansator_teste_servere PUBLIC lansator_windows GTest::gtest)
endif()
