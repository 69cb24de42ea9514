# Run by `cmake --install`: writes the desktop entry with the installed
# program's path, adds the shared MIME entry for DXF drawings unless the
# system already knows the type, and refreshes the databases of the prefix.
# The install rule sets DXFSCOPE_DESKTOP_DIR (these sources) and
# DXFSCOPE_STAGE_DIR (a folder in the build) before this runs.

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(data_dir "$ENV{DESTDIR}${prefix}/share")

set(program "${prefix}/bin/dxfscope")
if(program MATCHES " ")
  set(program "\"${program}\"")
endif()
file(READ "${DXFSCOPE_DESKTOP_DIR}/dxfscope.desktop.in" entry)
string(REPLACE "@DXFSCOPE_EXEC@" "${program}" entry "${entry}")
set(staged "${DXFSCOPE_STAGE_DIR}/dxfscope.desktop")
file(WRITE "${staged}" "${entry}")
file(INSTALL "${staged}" DESTINATION "${data_dir}/applications")

# The system's MIME directories, as the desktop looks them up.
set(system_dirs "$ENV{XDG_DATA_DIRS}")
if(system_dirs STREQUAL "")
  set(system_dirs "/usr/local/share:/usr/share")
endif()
string(REPLACE ":" ";" system_dirs "${system_dirs}")
set(system_knows_dxf FALSE)
foreach(dir IN LISTS system_dirs)
  if(EXISTS "${dir}/mime/types")
    file(STRINGS "${dir}/mime/types" known REGEX "^image/vnd\\.dxf$")
    if(known)
      set(system_knows_dxf TRUE)
    endif()
  endif()
endforeach()
if(NOT system_knows_dxf)
  file(INSTALL "${DXFSCOPE_DESKTOP_DIR}/dxfscope-mime.xml" DESTINATION "${data_dir}/mime/packages"
       RENAME dxfscope.xml)
endif()

# A staged install (DESTDIR) leaves the refresh to the package's own scripts.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(update_mime update-mime-database)
  if(update_mime AND EXISTS "${data_dir}/mime/packages")
    execute_process(COMMAND "${update_mime}" "${data_dir}/mime")
  endif()
  find_program(update_desktop update-desktop-database)
  if(update_desktop)
    execute_process(COMMAND "${update_desktop}" "${data_dir}/applications")
  endif()
endif()
