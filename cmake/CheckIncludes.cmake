# Fails when a file includes what its layer may not (see TavlenTargets.cmake):
#   core   a Qt Gui, Widgets, Print Support or QScintilla header, or a header of a ui/ folder, of
#          editor/ or of app/;
#   ui     a header of app/;
#   paths  a path that climbs out of its folder ("../"): every header of ours is named by its
#          path under src/ or tests/, so moving a file never silently picks up another one.
# Called with -DLIST=<file with one path a line> -DRULE=core|ui|paths -DWHAT=<text> -DSTAMP=<file>.
file(STRINGS "${LIST}" files)
set(errors "")
foreach(file IN LISTS files)
  if(NOT EXISTS "${file}")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    set(bad OFF)
    if(RULE STREQUAL "core")
      if(line MATCHES "[<\"](QtGui|QtWidgets|QtPrintSupport|Qsci)/"
         OR line MATCHES "[<\"](app|editor)/"
         OR line MATCHES "[<\"]([A-Za-z0-9_]+/)*ui/")
        set(bad ON)
      endif()
    elseif(RULE STREQUAL "ui")
      if(line MATCHES "[<\"]app/")
        set(bad ON)
      endif()
    elseif(RULE STREQUAL "paths")
      if(line MATCHES "[<\"]([^>\"]*/)?\\.\\./")
        set(bad ON)
      endif()
    else()
      message(FATAL_ERROR "CheckIncludes.cmake: unknown RULE '${RULE}'")
    endif()
    if(bad)
      string(STRIP "${line}" line)
      string(APPEND errors "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(errors)
  if(RULE STREQUAL "core")
    message(FATAL_ERROR "Core code of ${WHAT} includes GUI, editor or window code:${errors}\nCore code may use QtCore and other core libraries only; move widget code into a ui/ folder.")
  elseif(RULE STREQUAL "ui")
    message(FATAL_ERROR "Ui code of ${WHAT} includes a header of app/:${errors}\nNothing below the application includes its headers; reach the window through the interfaces of src/ui and src/editor.")
  else()
    message(FATAL_ERROR "An include of ${WHAT} climbs out of its folder:${errors}\nName our headers by their path under src/ or tests/ (\"core/uLog.h\").")
  endif()
endif()
file(WRITE "${STAMP}" "ok\n")
