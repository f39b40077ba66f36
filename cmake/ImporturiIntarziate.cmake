# Delay-load import libraries for the system DLLs that are not KnownDLLs. Before Windows 10 1607
# the loader looks for a static import in the program's own folder first, whatever the image
# asks; a delay-loaded DLL is loaded by the program itself, from System32 by full path
# (aplicatie/CautareDll.cpp). The libraries are made from mingw-w64's own import libraries.
include_guard(GLOBAL)

string(REGEX REPLACE "g\\+\\+(-posix)?$" "" prefix_unelte "${CMAKE_CXX_COMPILER}")
find_program(LANSATOR_NM NAMES ${prefix_unelte}nm REQUIRED)
find_program(LANSATOR_DLLTOOL NAMES ${prefix_unelte}dlltool REQUIRED)

# lansator_biblioteci_intarziate(VAR dll...): VAR gets the delay-load libraries of the DLLs.
function(lansator_biblioteci_intarziate variabila)
  set(dosar ${CMAKE_BINARY_DIR}/importuri-intarziate)
  file(MAKE_DIRECTORY ${dosar})
  set(biblioteci "")
  foreach(dll IN LISTS ARGN)
    find_library(sursa_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
    execute_process(COMMAND ${LANSATOR_NM} ${sursa_${dll}} OUTPUT_VARIABLE simboluri COMMAND_ERROR_IS_FATAL ANY)
    # Every "__imp_" symbol is one function of the DLL; 32-bit names carry one more leading
    # underscore, and stdcall ones their "@N", which dlltool -k keeps for linking only.
    string(REGEX MATCHALL "[ \t]I __imp_[^\r\n]+" importuri "${simboluri}")
    set(functii "")
    foreach(import IN LISTS importuri)
      string(REGEX REPLACE "^[ \t]I __imp_" "" nume "${import}")
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(REGEX REPLACE "^_" "" nume "${nume}")
      endif()
      list(APPEND functii ${nume})
    endforeach()
    list(REMOVE_DUPLICATES functii)
    list(JOIN functii "\n" functii)
    file(WRITE ${dosar}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${functii}\n")
    execute_process(COMMAND ${LANSATOR_DLLTOOL} -k --input-def ${dosar}/${dll}.def --dllname ${dll}.dll
      --output-delaylib ${dosar}/lib${dll}-intarziat.a COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND biblioteci ${dosar}/lib${dll}-intarziat.a)
  endforeach()
  set(${variabila} ${biblioteci} PARENT_SCOPE)
endfunction()
