/* Preloaded into a program, makes the kernel's socket diagnostics unreachable,
 * as on a system that refuses them: a netlink socket for them cannot be made.
 * Every other socket is made as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <linux/netlink.h>
#include <sys/socket.h>

int socket(int domain, int type, int protocol)
{
    static int (*made)(int, int, int);
    if (domain == AF_NETLINK && protocol == NETLINK_SOCK_DIAG) {
        errno = EACCES;
        return -1;
    }
    if (!made)
        made = (int (*)(int, int, int))dlsym(RTLD_NEXT, "socket");
    return made(domain, type, protocol);
}
