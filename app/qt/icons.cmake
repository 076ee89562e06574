# The window icon: resources/icon/scalvane.svg rendered to PNGs at build time and compiled in as
# a Qt resource (SCALVANE_ICON_QRC). The SVG itself is what gets installed for the desktop.
set(SCALVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icon/scalvane.svg)
# Window and About icons only: every size is decoded when the icon is made, on the way to the
# first paint, and the two largest cost ten times the rest. Launchers use the installed SVG.
set(SCALVANE_ICON_SIZES 16 24 32 48 64)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)

add_executable(scalvane_icon_render ${CMAKE_CURRENT_SOURCE_DIR}/icon_render.cpp)
target_link_libraries(scalvane_icon_render PRIVATE Qt6::Gui Qt6::Svg)
# A build step, not a program of the runtime folder.
set_target_properties(scalvane_icon_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Renders the icon SVG at build time into DIR, one scalvane-<size>.png for each size given after
# COMMENT; the list of PNG paths goes to OUT_VAR. The packaging renders its own sizes with it.
function(scalvane_render_icon_pngs out_var dir comment)
  set(pngs "")
  foreach(size ${ARGN})
    list(APPEND pngs ${dir}/scalvane-${size}.png)
  endforeach()
  set(svg ${PROJECT_SOURCE_DIR}/resources/icon/scalvane.svg)
  add_custom_command(OUTPUT ${pngs}
    # A runtime folder of the build's own, or Qt falls back to one in /tmp and leaves it there.
    COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime
            $<TARGET_FILE:scalvane_icon_render> ${svg} ${dir} ${ARGN}
    DEPENDS scalvane_icon_render ${svg}
    COMMENT "${comment}"
    VERBATIM)
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()

scalvane_render_icon_pngs(icon_pngs ${icon_dir} "Rendering the application icon" ${SCALVANE_ICON_SIZES})
set(qrc_lines "")
foreach(size ${SCALVANE_ICON_SIZES})
  string(APPEND qrc_lines "    <file>scalvane-${size}.png</file>\n")
endforeach()
set(SCALVANE_ICON_QRC ${icon_dir}/scalvane_icons.qrc)
file(WRITE ${SCALVANE_ICON_QRC}.in "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/scalvane\">\n${qrc_lines}  </qresource>\n</RCC>\n")
configure_file(${SCALVANE_ICON_QRC}.in ${SCALVANE_ICON_QRC} COPYONLY)
set_source_files_properties(${SCALVANE_ICON_QRC} PROPERTIES OBJECT_DEPENDS "${icon_pngs}")
add_custom_target(scalvane_icons DEPENDS ${icon_pngs})
