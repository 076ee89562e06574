# The window icon: resources/icon/scalvane.svg rendered to PNGs at build time and compiled in as
# a Qt resource (SCALVANE_ICON_QRC). The SVG itself is what gets installed for the desktop.
set(SCALVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icon/scalvane.svg)
# Window and About icons only: every size is decoded when the icon is made, on the way to the
# first paint, and the two largest cost ten times the rest. Launchers use the installed SVG.
set(SCALVANE_ICON_SIZES 16 24 32 48 64)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)

add_executable(scalvane_icon_render ${CMAKE_CURRENT_SOURCE_DIR}/icon_render.cpp)
target_link_libraries(scalvane_icon_render PRIVATE Qt6::Gui Qt6::Svg)

set(icon_pngs "")
set(qrc_lines "")
foreach(size ${SCALVANE_ICON_SIZES})
  list(APPEND icon_pngs ${icon_dir}/scalvane-${size}.png)
  string(APPEND qrc_lines "    <file>scalvane-${size}.png</file>\n")
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  # A runtime folder of the build's own, or Qt falls back to one in /tmp and leaves it there.
  COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime
          $<TARGET_FILE:scalvane_icon_render> ${SCALVANE_ICON_SVG} ${icon_dir} ${SCALVANE_ICON_SIZES}
  DEPENDS scalvane_icon_render ${SCALVANE_ICON_SVG}
  COMMENT "Rendering the application icon"
  VERBATIM)
set(SCALVANE_ICON_QRC ${icon_dir}/scalvane_icons.qrc)
file(WRITE ${SCALVANE_ICON_QRC}.in "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/scalvane\">\n${qrc_lines}  </qresource>\n</RCC>\n")
configure_file(${SCALVANE_ICON_QRC}.in ${SCALVANE_ICON_QRC} COPYONLY)
set_source_files_properties(${SCALVANE_ICON_QRC} PROPERTIES OBJECT_DEPENDS "${icon_pngs}")
add_custom_target(scalvane_icons DEPENDS ${icon_pngs})
