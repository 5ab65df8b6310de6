#include "connection/httpsessionevents.h"

HttpSessionEvents *HttpSessionEvents::instance()
{
    static HttpSessionEvents events;
    return &events;
}
