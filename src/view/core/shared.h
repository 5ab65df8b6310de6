// Intrusive, non-atomic reference counting for objects of the AUI tree.
// Counts are plain integers: the objects are created, shared and released on
// the GUI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template<class T>
class Shared;

class SharedData
{
public:
    SharedData() = default;
    SharedData(const SharedData &) = delete;
    SharedData &operator=(const SharedData &) = delete;
    virtual ~SharedData() = default;

    int refcount() const { return m_refcount; }

protected:
    // Drops the reference the object was born with (held by its owner, for
    // a node the tree); the caller must hold another reference meanwhile.
    void dropOwnReference() { --m_refcount; }

private:
    template<class T>
    friend class Shared;

    // 1 at construction: the creator's reference.
    int m_refcount = 1;
};

// Holds a reference to the SharedData part of a T; the last release deletes
// the object through its virtual destructor.
template<class T>
class Shared
{
public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    Shared(T *object)
        : m_data(object)
    {
        ref();
    }
    Shared(const Shared &other)
        : m_data(other.m_data)
    {
        ref();
    }
    Shared(Shared &&other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
    {}
    template<class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    Shared(const Shared<U> &other)
        : Shared(static_cast<T *>(other.get()))
    {}
    ~Shared() { deref(); }

    Shared &operator=(const Shared &other)
    {
        // Take the new reference first: releasing the old target may delete
        // the object that holds other.
        SharedData *old = m_data;
        m_data = other.m_data;
        ref();
        release(old);
        return *this;
    }
    Shared &operator=(Shared &&other) noexcept
    {
        if (this != &other) {
            SharedData *old = std::exchange(m_data, std::exchange(other.m_data, nullptr));
            release(old);
        }
        return *this;
    }
    Shared &operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    void reset() { release(std::exchange(m_data, nullptr)); }

    T *get() const { return m_data ? static_cast<T *>(m_data) : nullptr; }
    T *data() const { return get(); }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    explicit operator bool() const { return m_data != nullptr; }
    bool isNull() const { return m_data == nullptr; }

    template<class U>
    Shared<U> dynamicCast() const
    {
        return Shared<U>(dynamic_cast<U *>(get()));
    }
    template<class U>
    Shared<U> staticCast() const
    {
        return Shared<U>(static_cast<U *>(get()));
    }

    friend bool operator==(const Shared &a, const Shared &b) { return a.m_data == b.m_data; }
    friend bool operator!=(const Shared &a, const Shared &b) { return a.m_data != b.m_data; }
    friend bool operator==(const Shared &a, const T *b) { return a.get() == b; }
    friend bool operator!=(const Shared &a, const T *b) { return a.get() != b; }
    friend bool operator==(const Shared &a, std::nullptr_t) { return a.m_data == nullptr; }
    friend bool operator!=(const Shared &a, std::nullptr_t) { return a.m_data != nullptr; }

private:
    void ref()
    {
        if (m_data)
            ++m_data->m_refcount;
    }
    void deref() { release(m_data); }
    static void release(SharedData *data)
    {
        if (data && data->m_refcount-- == 1)
            delete data;
    }

    SharedData *m_data = nullptr;
};

template<class T>
size_t qHash(const Shared<T> &pointer, size_t seed = 0) noexcept
{
    return std::hash<const void *>()(pointer.get()) ^ seed;
}
