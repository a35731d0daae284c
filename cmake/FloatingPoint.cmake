# One arithmetic on every target: the Linux build and both Windows builds
# compute every figure bit for bit the same, each double operation rounded
# once to a double.
#
# - i686: SSE2 instead of the x87 unit. x87 keeps intermediates in 80 bits
#   and rounds them to a double only when it stores them, so a margin, a
#   ties-to-even step or a four-decimal truncation can land on another cent
#   (100 - 2.91 * 100 / 4.80 rounds to 39.37 instead of 39.38). Every
#   processor that runs the host's Windows has SSE2.
# - Every target: no fused multiply-add (a * b + c with one rounding instead
#   of two), which a compiler may otherwise form where the processor has it.
#
# With SSE2 the compiler may keep 16-byte values on the stack, while 32-bit
# Windows and the hosts it runs (a Delphi ERP among them) keep the stack
# aligned to 4 bytes only: -mstackrealign realigns it in the functions that
# need more, wherever they are entered from (an export, a window
# procedure, a timer).
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
