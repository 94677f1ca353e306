# Installs the desktop entry with an Exec line that starts the program from wherever this
# installation put it (packaging/desktop_exec.py decides between its name and its path).
foreach(dir FROSTKELD_PROGRAM_DIR FROSTKELD_APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")  # file(INSTALL) adds DESTDIR
  endif()
endforeach()
get_filename_component(installed_dir "${FROSTKELD_INSTALLED_ENTRY}" DIRECTORY)
file(MAKE_DIRECTORY "${installed_dir}")
execute_process(
  COMMAND "${FROSTKELD_PYTHON}" "${FROSTKELD_DESKTOP_EXEC}" "${FROSTKELD_BUILT_ENTRY}"
    "${FROSTKELD_INSTALLED_ENTRY}" "${FROSTKELD_PROGRAM_DIR}/frostkeld"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The desktop entry could not be written for ${FROSTKELD_PROGRAM_DIR}/frostkeld")
endif()
file(INSTALL DESTINATION "${FROSTKELD_APPLICATIONS_DIR}" TYPE FILE FILES "${FROSTKELD_INSTALLED_ENTRY}")
