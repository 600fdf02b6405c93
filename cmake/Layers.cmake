# Helpers that keep the layer targets uniform.
#
# mavelorn_layer(<target> SOURCES ... [DEPS ...] [QT])
#   A static library of one layer. QT turns on moc/uic for the target.
#   With no sources yet the target is an INTERFACE library, so that layers
#   can name each other before every layer has code.
function(mavelorn_layer target)
  cmake_parse_arguments(L "QT" "" "SOURCES;DEPS" ${ARGN})
  if(L_SOURCES)
    add_library(${target} STATIC ${L_SOURCES})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
    if(L_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()
