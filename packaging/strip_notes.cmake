# Run by cpack on its staging tree: the programs lose the compiler's .comment and .note
# sections, which a stripped Debian binary does not carry either.
find_program(strip_program NAMES strip REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/frostkeld" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/frostkeld-pack")
if(NOT programs)
  message(FATAL_ERROR "no programs found to strip under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(COMMAND ${strip_program} --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${program}")
  endif()
endforeach()
