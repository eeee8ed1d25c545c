/* The peer's side of the C interface check's web page. */
#pragma once

#include "control/VornaZxApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Serves a small page on 127.0.0.1 (once the application exists) and returns its address. */
const char* vzxcheck_serve_page(void);
/* The message text of a peer's command that opens the address; free it with
 * VornaZx_FreeString. */
VornaZxChar* vzxcheck_open_page_message(const char* address);

#ifdef __cplusplus
}
#endif
