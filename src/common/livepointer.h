#pragma once

// A guarded pointer for what event filters and destroyed handlers read: it is
// null as soon as the object stops being a T, not only once QObject's own
// destructor runs.
//
// QPointer<T> keeps the address until ~QObject and casts it to T on every
// read. ~QWidget runs before that: it emits destroyed(), hides the widget,
// deletes its children and sends Hide and Destroy events, all of which reach
// filters and handlers while the object is no longer a T, and the cast there
// is undefined. Compare the object a filter is given with object(), which
// holds the address as long as any part of the object lives.

#include <QObject>
#include <QPointer>

template<class T>
class LivePointer
{
public:
    LivePointer() = default;
    LivePointer(T *object)
        : m_object(object)
    {}
    LivePointer &operator=(T *object)
    {
        m_object = object;
        return *this;
    }

    T *data() const { return qobject_cast<T *>(m_object.data()); }
    T *get() const { return data(); }
    T *operator->() const { return data(); }
    T &operator*() const { return *data(); }
    operator T *() const { return data(); }
    bool isNull() const { return !data(); }
    void clear() { m_object.clear(); }

    QObject *object() const { return m_object.data(); }

private:
    QPointer<QObject> m_object;
};
