# Turns INPUT into a C++ source defining its bytes, unchanged, as tarvick::detail::kDefaultTemplateBytes.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} at build time. Do not edit.\n"
"#include <cstddef>\n\n"
"namespace tarvick::detail {\n"
"extern const char kDefaultTemplateBytes[];\n"
"extern const std::size_t kDefaultTemplateSize;\n"
"const char kDefaultTemplateBytes[] = {\n  ${bytes}'\\0'};\n"
"const std::size_t kDefaultTemplateSize = ${size};\n"
"}  // namespace tarvick::detail\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
