# Runs in CPack's staging folder before the package is made: what Debian asks of every
# package beyond the installed files (compressed manual and change log, the copyright file).
set(wurzel ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doku ${wurzel}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doku})
foreach(datei copyright changelog)
  file(COPY_FILE ${CPACK_KISTENWEG_DEBIAN_DATEN}/${datei} ${doku}/${datei})
endforeach()
foreach(datei ${doku}/changelog ${wurzel}/share/man/man1/kistenweg.1)
  # -n leaves name and time out of the archive, so the package builds alike every time.
  execute_process(COMMAND gzip -9nf ${datei} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${datei}: ${status}")
  endif()
endforeach()
