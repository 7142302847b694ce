# The sanitizer build's defaults compiled into every target made after this
# file is included: the text of fuzz/lsan.supp as the leak checker's default
# suppressions and the undefined-behaviour checker's options (see
# sanitizer_defaults.cpp.in). Editing lsan.supp configures the build again.
set(VZ_SANITIZER_DEFAULTS_TEMPLATE cmake/sanitizer_defaults.cpp.in)
file(READ ${PROJECT_SOURCE_DIR}/fuzz/lsan.supp VZ_LSAN_SUPPRESSIONS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/lsan.supp)
configure_file(${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp.in ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
add_library(vz_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
# An executable links the hooks' object itself; a static library keeps its
# copy unused, as the executable's own comes first.
link_libraries(vz_sanitizer_defaults)
