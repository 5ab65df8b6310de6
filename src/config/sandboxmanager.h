// Answers the file transfer's access requests: every request is granted.
#pragma once

#include <QObject>

class SandBoxManager : public QObject
{
    Q_OBJECT

public:
    static SandBoxManager &instance();

public slots:
    void askAccess(const QString &path, const QString &mode);

signals:
    void returnAccess(const QString &path, bool granted);

private:
    SandBoxManager() = default;
};
