/* Debian's Qt source leaves out the Wintab headers; Wine's copies serve.
   They lean on two of Wine's own macros, defined here as Windows headers
   would spell the names: the wide variant when UNICODE is set. Qt also
   expects the calling-convention macro API of the original header. */
#ifndef ZELMOR_WINTAB_PRELUDE_H
#define ZELMOR_WINTAB_PRELUDE_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(name) name##W
#  else
#    define WINELIB_NAME_AW(name) name##A
#  endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#  define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "wine-wintab.h"
#endif
