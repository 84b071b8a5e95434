# How Tavlen's targets are declared, and the rules the build enforces.
#
#   core  QtCore (and non-GUI libraries such as Qt Qml or libxml2) only: file formats, models,
#         algorithms. Core code that includes a Qt Gui or Widgets header, or a header of a ui/
#         folder, of editor/ or of app/, does not build.
#   ui    shared widgets, the edit control and the windows and dialogs of a subsystem (src/ui,
#         src/editor, src/<subsystem>/ui). Ui code that includes a header of app/ does not build.
#   app   the main window and the wiring; nothing else may include its headers.
#
# For all our code: no include climbs out of its folder with "../" (headers are named by their
# path under src/ or tests/), no link cycle between our targets, and one warning set.

option(TAVLEN_WERROR "Treat compiler warnings as errors" OFF)
option(TAVLEN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TAVLEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The warnings of one of our own targets (third-party code keeps its own). tavlen_finish_targets
# gives them to every target of ours; calling it earlier lets a folder add options after them.
function(tavlen_warnings target)
  get_target_property(done ${target} TAVLEN_WARNINGS)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES TAVLEN_WARNINGS ON)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wno-unused-parameter -Wshadow -Wformat-security -Werror=return-type
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)
  if(TAVLEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

define_property(GLOBAL PROPERTY TAVLEN_SUBSYSTEMS BRIEF_DOCS "subsystem libraries" FULL_DOCS "subsystem libraries")
define_property(GLOBAL PROPERTY TAVLEN_CORE_TARGETS BRIEF_DOCS "core libraries" FULL_DOCS "core libraries")
define_property(TARGET PROPERTY TAVLEN_LAYER BRIEF_DOCS "core, ui or app" FULL_DOCS "core, ui or app")

# A library of a layer: links the layer's base library (unless it is that library) and the Qt
# module the layer may use, and registers itself for the application to link.
function(_tavlen_library target layer base qt)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  if(base AND NOT target STREQUAL base)
    target_link_libraries(${target} PUBLIC ${base})
  endif()
  target_link_libraries(${target} PUBLIC ${qt})
  set_property(GLOBAL APPEND PROPERTY TAVLEN_SUBSYSTEMS ${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  if(L_PRIVATE_LIBS)
    target_link_libraries(${target} PRIVATE ${L_PRIVATE_LIBS})
  endif()
  set_target_properties(${target} PROPERTIES TAVLEN_LAYER ${layer})
  tavlen_warnings(${target})
endfunction()

# tavlen_core_library(name SOURCES ... [LIBS ...] [PRIVATE_LIBS ...]): links tavlen_core and
# QtCore; LIBS may add other core libraries and non-GUI libraries.
function(tavlen_core_library target)
  _tavlen_library(${target} core tavlen_core Qt6::Core ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TAVLEN_CORE_TARGETS ${target})
endfunction()

# tavlen_ui_library(name SOURCES ... [LIBS ...]): widgets; links tavlen_ui and Qt Widgets.
function(tavlen_ui_library target)
  _tavlen_library(${target} ui tavlen_ui Qt6::Widgets ${ARGN})
endfunction()

# After every target exists: no core library may link, even indirectly, a GUI library or a ui or
# app library.
function(_tavlen_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  foreach(lib IN LISTS links)
    if(lib AND NOT lib IN_LIST seen AND NOT lib MATCHES "^\\$<")
      list(APPEND seen ${lib})
      _tavlen_collect_links(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when the target links, even indirectly, a GUI library or a ui or app
# library.
function(tavlen_check_core_links target)
  set(all "")
  _tavlen_collect_links(${target} all)
  foreach(lib IN LISTS all)
    set(bad "")
    if(lib MATCHES "^Qt6::(Gui|Widgets|PrintSupport|OpenGL)$" OR lib STREQUAL "qscintilla")
      set(bad "${lib}")
    elseif(TARGET ${lib})
      get_target_property(layer ${lib} TAVLEN_LAYER)
      if(layer STREQUAL "ui" OR layer STREQUAL "app")
        set(bad "${lib} (${layer})")
      endif()
    endif()
    if(bad)
      message(FATAL_ERROR "Core target ${target} links ${bad}: core code may use QtCore and other core libraries only; move the code that needs widgets into a ui/ folder.")
    endif()
  endforeach()
endfunction()

function(tavlen_check_layers)
  get_property(cores GLOBAL PROPERTY TAVLEN_CORE_TARGETS)
  foreach(target IN LISTS cores)
    tavlen_check_core_links(${target})
  endforeach()
endfunction()

# What the editor needs to run from the program folder build/dist (the program, tavlen-script,
# the modules and the help), without the tests and benchmarks: the target tavlen_dist builds only
# these, and ./tavlen.sh builds only that. A folder that adds such a part registers it with
# tavlen_dist_part(target...).
define_property(GLOBAL PROPERTY TAVLEN_DIST_PARTS BRIEF_DOCS "program folder parts" FULL_DOCS "targets tavlen_dist builds")
function(tavlen_dist_part)
  set_property(GLOBAL APPEND PROPERTY TAVLEN_DIST_PARTS ${ARGN})
endfunction()

# After every folder was added: the target of the parts that exist.
function(tavlen_dist_target)
  get_property(parts GLOBAL PROPERTY TAVLEN_DIST_PARTS)
  add_custom_target(tavlen_dist)
  foreach(part IN LISTS parts)
    if(TARGET ${part})
      add_dependencies(tavlen_dist ${part})
    endif()
  endforeach()
endfunction()

# The folders of our own code (under the project's source folder) whose files the relative-path
# rule covers; tests/build holds the deliberately bad files the build rules are tested with.
if(NOT DEFINED TAVLEN_CODE_DIRS)
  set(TAVLEN_CODE_DIRS src tests bench fuzz helprunner modules)
endif()
if(NOT DEFINED TAVLEN_CODE_EXCLUDE)
  set(TAVLEN_CODE_EXCLUDE tests/build)
endif()

# The targets of a folder and of its subfolders, without third-party code.
function(_tavlen_folder_targets dir out)
  set(third_party "${PROJECT_SOURCE_DIR}/third_party")
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cmake_path(IS_PREFIX third_party "${sub}" NORMALIZE is_third_party)
    if(NOT is_third_party)
      _tavlen_folder_targets("${sub}" more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets a target links directly (privately or not).
function(_tavlen_direct_links target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(result "")
  foreach(lib IN LISTS links interface)
    # A static library's private links appear as $<LINK_ONLY:lib>; links made from another folder
    # are bracketed by ::@ markers.
    if(lib MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      set(lib "${CMAKE_MATCH_1}")
    endif()
    if(NOT lib OR lib MATCHES "^::@" OR lib MATCHES "^\\$<" OR NOT TARGET "${lib}")
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    list(APPEND result ${lib})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Depth-first walk of the link graph of our targets; a target met again while its own links are
# being walked closes a cycle. Libraries in a cycle link only through the linker's repeated
# passes, and neither can be understood, tested or reused without the other.
function(_tavlen_visit_links target path)
  get_property(state GLOBAL PROPERTY "_TAVLEN_LINK_VISIT_${target}")
  if(state STREQUAL "done")
    return()
  endif()
  if(state STREQUAL "open")
    list(FIND path ${target} at)
    list(SUBLIST path ${at} -1 cycle)
    list(APPEND cycle ${target})
    list(JOIN cycle " -> " text)
    message(FATAL_ERROR "Link cycle: ${text}\nEach of our targets may link only targets below it: move what both sides need into one library, or let the lower one offer an interface the upper one fills in.")
  endif()
  set_property(GLOBAL PROPERTY "_TAVLEN_LINK_VISIT_${target}" open)
  list(APPEND path ${target})
  _tavlen_direct_links(${target} links)
  foreach(lib IN LISTS links)
    get_property(ours GLOBAL PROPERTY "_TAVLEN_LINK_OURS_${lib}")
    if(ours)
      _tavlen_visit_links(${lib} "${path}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "_TAVLEN_LINK_VISIT_${target}" done)
endfunction()

# Fails the configuration when the link graph of the given targets has a cycle, naming it.
function(tavlen_check_link_cycles)
  foreach(target IN LISTS ARGN)
    set_property(GLOBAL PROPERTY "_TAVLEN_LINK_OURS_${target}" ON)
  endforeach()
  foreach(target IN LISTS ARGN)
    _tavlen_visit_links(${target} "")
  endforeach()
endfunction()

# The C and C++ files of a target (headers included), as absolute paths.
function(_tavlen_code_files target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files "")
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${dir}")
    if(abs MATCHES "\\.(h|hpp|c|cc|cpp)$")
      list(APPEND files "${abs}")
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A custom target that checks the includes of some files (cmake/CheckIncludes.cmake) once, and
# again whenever one of them changes.
function(_tavlen_include_check name rule files_var what)
  set(stamp "${CMAKE_BINARY_DIR}/include-checks/${name}.stamp")
  set(list_file "${CMAKE_BINARY_DIR}/include-checks/${name}.files")
  list(JOIN ${files_var} "\n" text)
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${text}\n" @ONLY)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DLIST=${list_file}" "-DRULE=${rule}" "-DWHAT=${what}" "-DSTAMP=${stamp}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckIncludes.cmake"
    DEPENDS ${${files_var}} "${list_file}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckIncludes.cmake"
    COMMENT "Checking the includes of ${what}"
    VERBATIM)
  add_custom_target(${name} DEPENDS "${stamp}")
endfunction()

# After every target exists (the last call of the top CMakeLists.txt): every target of ours gets
# the warnings and, before it builds, the check of relative include paths; core libraries (no
# GUI, ui/, editor/ or app/ headers) and ui libraries (no app/ headers) the check of their layer.
# Configuring fails when a core library links GUI code or when our link graph has a cycle.
function(tavlen_finish_targets)
  _tavlen_folder_targets("${PROJECT_SOURCE_DIR}" all)
  set(built "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND built ${target})
    endif()
  endforeach()

  tavlen_check_link_cycles(${built})
  tavlen_check_layers()

  set(found "")
  foreach(dir IN LISTS TAVLEN_CODE_DIRS)
    file(GLOB_RECURSE in_dir CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.hpp"
      "${PROJECT_SOURCE_DIR}/${dir}/*.c" "${PROJECT_SOURCE_DIR}/${dir}/*.cc"
      "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND found ${in_dir})
  endforeach()
  set(code "")
  foreach(file IN LISTS found)
    set(excluded OFF)
    foreach(dir IN LISTS TAVLEN_CODE_EXCLUDE)
      set(prefix "${PROJECT_SOURCE_DIR}/${dir}")
      cmake_path(IS_PREFIX prefix "${file}" NORMALIZE in_excluded)
      if(in_excluded)
        set(excluded ON)
      endif()
    endforeach()
    if(NOT excluded)
      list(APPEND code "${file}")
    endif()
  endforeach()
  list(SORT code)
  _tavlen_include_check(tavlen_include_paths paths code "our code")

  foreach(target IN LISTS built)
    tavlen_warnings(${target})
    add_dependencies(${target} tavlen_include_paths)
    get_target_property(layer ${target} TAVLEN_LAYER)
    if(layer STREQUAL "core" OR layer STREQUAL "ui")
      _tavlen_code_files(${target} files)
      _tavlen_include_check(${target}_layers ${layer} files "${layer} library ${target}")
      add_dependencies(${target} ${target}_layers)
    endif()
  endforeach()
endfunction()
