# SPDX-License-Identifier: MIT
# Puts the license line back into .ts files after lupdate wrote them: cmake -DFILES="a.ts;b.ts" -P ...
foreach(file ${FILES})
  file(READ ${file} text)
  if(NOT text MATCHES "SPDX-License-Identifier")
    string(REGEX REPLACE "^(<\\?xml[^\n]*\n)" "\\1<!-- SPDX-License-Identifier: MIT -->\n" text "${text}")
    file(WRITE ${file} "${text}")
  endif()
endforeach()
