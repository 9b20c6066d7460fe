# Writes a C++ source holding PNG files as byte arrays, so the program carries
# pictures drawn at build time without looking for files at run time.
#   cmake -DOUTPUT=file.cpp -DHEADER=name.h -DTABLE=kName "-DPNGS=a.png|b.png" -P embed_png.cmake
string(REPLACE "|" ";" PNGS "${PNGS}")
set(arrays "")
set(rows "")
set(index 0)
foreach(png IN LISTS PNGS)
  file(READ "${png}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char image${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {image${index}, sizeof image${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
  "// Made by the build from the icon's source; changes here are overwritten.\n"
  "#include \"${HEADER}\"\n\nnamespace {\n${arrays}} // namespace\n\n"
  "const EmbeddedPng ${TABLE}[] = {\n${rows}};\n"
  "const std::size_t ${TABLE}Count = ${index};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
