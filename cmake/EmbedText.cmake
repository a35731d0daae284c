# Helpers of the scripts that build text files into the program
# (cmake/EmbedForms.cmake, schema/EmbedSql.cmake), run in script mode.

# pv_raw_string(<out> <file> <delimiter>): the text of <file> as a C++ raw
# string literal R"<delimiter>(...)<delimiter>"; fails when the text itself
# holds the closing sequence.
function(pv_raw_string out file delimiter)
  file(READ ${file} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw string delimiter )${delimiter}\"")
  endif()
  set(${out} "R\"${delimiter}(${text})${delimiter}\"" PARENT_SCOPE)
endfunction()

# pv_write_if_changed(<file> <content>): writes <file> only when its content
# differs, so that nothing rebuilds needlessly.
function(pv_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()
