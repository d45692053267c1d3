// CSingleInstance makes sure one instance of the program runs per user and executable: the
// first holds a lock file and listens on a local socket; a later one hands its command
// line to the first and ends.
#pragma once

#include <map>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject
{
    Q_OBJECT

public:
    // The instance name of an executable: its folder and its name without extension, every
    // character other than an ASCII letter replaced by '_'.
    static std::string InstanceName(const std::string& strExeDir, const std::string& strExePath);

    // Lock and socket live in strDir (the per-user folder), named after strName; a socket
    // path too long for the system goes to the runtime folder under a hashed name.
    CSingleInstance(const std::string& strName, const std::string& strDir);
    ~CSingleInstance() override;

    // True for the first instance, which then listens for later ones. A later instance
    // sends args to the first and gets false.
    bool Acquire(const QStringList& args);

    const std::string& LockPath() const { return m_strLockPath; }
    const std::string& SocketPath() const { return m_strSocketPath; }

signals:
    // A later instance was started with these arguments.
    void activationRequested(const QStringList& args);

private:
    void OnNewConnection();
    bool SendToFirst(const QStringList& args);

    std::string m_strLockPath;
    std::string m_strSocketPath;
    int m_fdLock = -1;
    QLocalServer* m_pServer = nullptr;
    // What each connected later instance has sent so far.
    std::map<QLocalSocket*, QByteArray> m_mapBuffers;
};
