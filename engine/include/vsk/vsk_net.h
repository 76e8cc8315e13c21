/* Part of <vsk/vsk.h>; include that header instead. */
#ifndef VSK_VSK_NET_H
#define VSK_VSK_NET_H
#include "vsk.h"
#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
#endif
