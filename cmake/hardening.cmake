# The hardening Debian builds its packages with (dpkg-buildflags): fortified C library calls in
# optimised builds (the checks need the optimiser: not in Debug or untyped builds, nor under the
# sanitizers), a stack protector, and relocations made read-only and bound when a program or
# library loads (RELRO, BIND_NOW).
if(NOT VELMORA_SANITIZE)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
