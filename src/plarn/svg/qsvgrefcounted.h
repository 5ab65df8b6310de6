#pragma once

#include "plarn_global.h"

#include <utility>

// Shared by count: style properties and SVG fonts. The count is a plain int
// (one thread draws at a time); the object deletes itself when the last
// holder lets go.
class PLARN_INTERNAL_EXPORT QSvgRefCounted
{
public:
    QSvgRefCounted() = default;
    QSvgRefCounted(const QSvgRefCounted &) = delete;
    QSvgRefCounted &operator=(const QSvgRefCounted &) = delete;
    virtual ~QSvgRefCounted() = default;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int refCount() const { return m_refCount; }

private:
    int m_refCount = 0;
};

// One counted reference.
template<class T>
class QSvgRefPtr
{
public:
    QSvgRefPtr() = default;
    QSvgRefPtr(T *object)
        : m_object(object)
    {
        if (m_object)
            m_object->ref();
    }
    QSvgRefPtr(const QSvgRefPtr &other)
        : QSvgRefPtr(other.m_object)
    {}
    QSvgRefPtr(QSvgRefPtr &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {}
    ~QSvgRefPtr()
    {
        if (m_object)
            m_object->deref();
    }
    QSvgRefPtr &operator=(QSvgRefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};
