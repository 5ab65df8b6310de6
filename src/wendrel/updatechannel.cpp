#include "updatechannel.h"

#include "utils/platform.h"

#include <cstring>

namespace {
UpdateChannel *g_current = nullptr;
}

UpdateChannel *UpdateChannel::current()
{
    return g_current;
}

void UpdateChannel::setCurrent(UpdateChannel *channel)
{
    g_current = channel;
}

UpdateChannel::~UpdateChannel()
{
    // Never closed on purpose before the end: the main program reads the
    // close as the updater ending. The process exit closes it.
}

bool UpdateChannel::open(int port)
{
    m_socket = wplat::createTcpSocket();
    if (m_socket < 0)
        return false;
    m_connected = wplat::connectLoopback(m_socket, port);
    return true;
}

void UpdateChannel::send(const char *bytes, unsigned long long size)
{
    if (size >= 6 && std::strstr(bytes, "^ERROR"))
        m_errorReported = true;
    if (m_connected)
        wplat::sendAll(m_socket, bytes, size);
}
