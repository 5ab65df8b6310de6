#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// MD5 message digest (RFC 1321).
class Md5
{
public:
    Md5();
    void update(const void *data, std::size_t size);
    // Ends the digest; the object must not be updated afterwards.
    void finish(std::uint8_t digest[16]);
    // 32 lower-case hexadecimal digits, two per byte in digest order.
    std::string hexDigest();

    static std::string hexOf(const void *data, std::size_t size);

private:
    void transform(const std::uint8_t block[64]);

    std::uint32_t m_state[4];
    std::uint64_t m_count = 0; // bytes
    std::uint8_t m_buffer[64];
};
