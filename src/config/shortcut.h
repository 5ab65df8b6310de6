// A stored way to start an application: the common part of the direct, HTTP
// and local shortcuts.
#pragma once

#include <QString>

class Shortcut
{
public:
    enum Type { Direct = 0, Http = 1, Local = 2 };

    explicit Shortcut(int type, const QString &name = QString());
    virtual ~Shortcut();

    int type() const { return m_Type; }
    QString name() const { return m_Name; }
    void setName(const QString &name) { m_Name = name; }
    QString iconFilePath() const { return m_IconFilePath; }
    void setIconFilePath(const QString &path) { m_IconFilePath = path; }

    // Logs the start, shows a busy cursor for a moment and starts it.
    static bool run(Shortcut *shortcut);

protected:
    // What each kind does to start its application.
    virtual bool start() = 0;

private:
    int m_Type;
    QString m_Name;
    QString m_IconFilePath;
};
