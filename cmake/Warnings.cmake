# GCC's (and MinGW-w64's) warnings for the project's own C and C++ code:
# every target defined in this tree. Qt and SQLite are imported targets, so
# their headers are system headers and stay quiet; nothing of theirs is
# compiled here. The assembler sources (the embedded image) are left alone.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
      "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Wpedantic>"
      # What the code already meets, kept so: shadowed names, casts that
      # hide what they do or drop alignment, format strings, undefined
      # macros in #if, and conversions that lose a value's bits or sign.
      "$<$<COMPILE_LANGUAGE:C,CXX>:-Wshadow;-Wcast-align;-Wformat=2;-Wundef;-Wconversion>"
      # C++ only: C-style casts, a virtual hidden by an overload, a class
      # with virtuals but no virtual destructor.
      "$<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast;-Woverloaded-virtual;-Wnon-virtual-dtor>"
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<BOOL:${ZELMOR_WARNINGS_AS_ERRORS}>>:-Werror>")
endif()

# Qt's strictness, for the program (src/), whose CMakeLists.txt calls
# zelmor_strict_qt() first: no implicit conversion between
# QString and 8-bit strings (a byte string names its encoding), none from
# QByteArray to const char *, no QUrl from a bare string, const iterators
# kept apart, and no narrowing conversion between a signal's and a slot's
# arguments. The tests and benchmarks, which build many of their strings
# and expectations from literals, go without.
macro(zelmor_strict_qt)
  add_compile_definitions(
      QT_NO_CAST_FROM_ASCII
      QT_NO_CAST_TO_ASCII
      QT_NO_CAST_FROM_BYTEARRAY
      QT_NO_URL_CAST_FROM_STRING
      QT_STRICT_ITERATORS
      QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endmacro()
