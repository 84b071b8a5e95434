# Configures the scratch project in project/ for each case and builds the case's target; a case
# passes when the outcome and the message are the expected ones. Called by ctest (see
# CMakeLists.txt) with -DTAVLEN_SOURCE_DIR -DPROJECT -DWORK -DGENERATOR -DCXX.

# Each case: name | CASE the project is configured with | target to build (none: configure
# only) | the message the failure must carry (ok: the build must succeed).
set(cases
  "clean code builds|layers|tavlen_core tavlen_ui tavlen_good_ui|ok"
  "core code including editor/|layers|tavlen_bad_core|Core code of core library tavlen_bad_core includes GUI, editor or window code:.*src/bad/uCoreEditor.cpp: #include \"editor/uEdit.h\""
  "core code including a subsystem's ui/|layers|tavlen_bad_core_ui|Core code of core library tavlen_bad_core_ui includes GUI, editor or window code:.*src/bad/uCoreUi.cpp: #include \"sub/ui/uDialog.h\""
  "ui code including app/|layers|tavlen_bad_ui|Ui code of ui library tavlen_bad_ui includes a header of app/:.*src/bad/ui/uUiApp.cpp: #include \"app/uMain.h\""
  "an include climbing out with ../|relative|tavlen_core|An include of our code climbs out of its folder:.*relative/uRelative.cpp: #include \"../src/core/uCore.h\""
  "a link cycle|cycle|none|Link cycle: tavlen_a -> tavlen_b -> tavlen_c -> tavlen_a")

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 case)
  list(GET parts 2 targets)
  list(GET parts 3 expected)
  string(REPLACE " " ";" targets "${targets}")
  string(MAKE_C_IDENTIFIER "${name}" dir)
  set(build "${WORK}/${dir}")
  file(REMOVE_RECURSE "${build}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${PROJECT}" -B "${build}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" "-DTAVLEN_SOURCE_DIR=${TAVLEN_SOURCE_DIR}" "-DCASE=${case}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 AND NOT targets STREQUAL "none")
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target ${targets}
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  # CMake wraps long messages: compare with the line breaks and indents taken out.
  string(REGEX REPLACE "\n *" " " flat "${output}")
  if(expected STREQUAL "ok")
    if(NOT result EQUAL 0)
      string(APPEND failures "\n${name}: failed, but should build:\n${output}")
    endif()
  elseif(result EQUAL 0)
    string(APPEND failures "\n${name}: succeeded, but should fail with: ${expected}")
  elseif(NOT flat MATCHES "${expected}")
    string(APPEND failures "\n${name}: failed without the message: ${expected}\n${output}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "Build rules:${failures}")
endif()
