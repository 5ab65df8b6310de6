#pragma once

// The TCP connection from the updater to the main program's update listener.
// It carries only the bodies of SEND messages; its becoming readable means
// that the main program has ended.
class UpdateChannel
{
public:
    UpdateChannel() = default;
    ~UpdateChannel();
    UpdateChannel(const UpdateChannel &) = delete;
    UpdateChannel &operator=(const UpdateChannel &) = delete;

    // Creates the socket and connects to 127.0.0.1:port. False when no
    // socket can be created; a refused connection leaves the channel
    // unconnected, which is not an error here.
    bool open(int port);
    bool isConnected() const { return m_connected; }
    int socket() const { return m_socket; }
    void send(const char *bytes, unsigned long long size);
    // True once "^ERROR\n" has been sent (or would have been, unconnected).
    bool errorReported() const { return m_errorReported; }

    // The channel of this run, for the log and the wait for the main program.
    static UpdateChannel *current();
    static void setCurrent(UpdateChannel *channel);

private:
    int m_socket = -1;
    bool m_connected = false;
    bool m_errorReported = false;
};
