# Fails when a file of a core library includes a GUI header or a header of ui/ or app/.
# Called with -DFILES=<list> -DTARGET=<name> -DSTAMP=<file>.
set(errors "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "[<\"](QtGui|QtWidgets|QtPrintSupport|Qsci)/"
       OR line MATCHES "\"(app|ui)/"
       OR line MATCHES "\"[A-Za-z0-9_]+/ui/")
      string(STRIP "${line}" line)
      string(APPEND errors "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Core library ${TARGET} includes GUI or window code:${errors}\nCore code may use QtCore and other core libraries only; move widget code into a ui/ folder.")
endif()
file(WRITE "${STAMP}" "ok\n")
