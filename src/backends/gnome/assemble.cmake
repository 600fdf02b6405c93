# SPDX-License-Identifier: MIT
# Writes one form of the extension: its entry file, and the service, which the ES module form
# exports (the older form's loader exports a script's functions by itself).
#   cmake -DFORM=esm|legacy -DSOURCE=<extension sources> -DOUT=<extension folder> -P assemble.cmake
file(READ ${SOURCE}/core.js core)
if(FORM STREQUAL "esm")
  string(APPEND core "\nexport {makeService};\n")
endif()
file(WRITE ${OUT}/core.js "${core}")
configure_file(${SOURCE}/extension-${FORM}.js ${OUT}/extension.js COPYONLY)
