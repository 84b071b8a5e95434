# How Tavlen's libraries are declared, and the layering the build enforces.
#
#   core  QtCore (and non-GUI libraries such as Qt Qml or libxml2) only: file formats, models,
#         algorithms. Core code that includes a Qt Gui or Widgets header, a header of a ui/ folder
#         or of app/ does not build.
#   ui    shared widgets and the windows and dialogs of a subsystem (src/ui, src/<subsystem>/ui).
#   app   the main window and the wiring; nothing else may include its headers.

option(TAVLEN_WERROR "Treat compiler warnings as errors" OFF)
option(TAVLEN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TAVLEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The warnings of one of our own targets (third-party code keeps its own).
function(tavlen_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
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

  # Widget headers are not on a core library's include path, so `#include <QWidget>` already fails;
  # this check also refuses the spelled-out forms (<QtWidgets/QWidget>) and headers of ui/ and app/.
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(src IN LISTS sources)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(abs MATCHES "\\.(h|hpp|cpp|c)$")
      list(APPEND files "${abs}")
    endif()
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.layers.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" "-DTARGET=${target}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckCoreIncludes.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/CheckCoreIncludes.cmake"
    COMMENT "Checking the includes of core library ${target}"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_layers)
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
