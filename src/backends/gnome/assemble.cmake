# SPDX-License-Identifier: MIT
# Writes one form of the extension: its entry file, and the service, which the ES module form
# exports (the older form's loader exports a script's functions by itself).
# The interface's description goes into the service from docs/, where it is documented.
#   cmake -DFORM=esm|legacy -DSOURCE=<extension sources> -DINTERFACE=<xml> -DOUT=<extension folder> -P assemble.cmake
file(READ ${SOURCE}/core.js core)
file(READ ${INTERFACE} xml)
if(xml MATCHES "`" OR xml MATCHES "[$][{]")
  message(FATAL_ERROR "${INTERFACE} holds a backquote or \${, which the service's string literal cannot")
endif()
string(REPLACE "@MAVELORN_SHELL_INTERFACE@" "${xml}" core "${core}")
if(FORM STREQUAL "esm")
  string(APPEND core "\nexport {makeService};\n")
endif()
file(WRITE ${OUT}/core.js "${core}")
configure_file(${SOURCE}/extension-${FORM}.js ${OUT}/extension.js COPYONLY)
