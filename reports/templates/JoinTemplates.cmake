# Joins the shipped report templates into one exchange file with CR LF line
# ends, written whole: cmake -DOUTPUT=<file> -DINPUTS=<a|b|...> -P JoinTemplates.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  string(APPEND text "${content}")
endforeach()
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
