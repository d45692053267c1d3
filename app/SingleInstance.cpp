/*
 * Lets only one instance per name run, through an exclusive flock on a lock file, and passes later
 * command lines over a local socket. Acquire takes the lock; the holder removes any stale socket
 * and listens. An instance that loses the lock hands its arguments, NUL-separated, to SendToFirst
 * and gets false. On the listening side each connection's bytes gather in m_mapBuffers until the
 * peer disconnects; only then are they decoded and emitted as activationRequested.
 */
#include "app/SingleInstance.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "geometry/GeomUtil.h"

namespace
{
// Socket paths are limited to 107 bytes.
constexpr std::size_t kMaxSocketPath = 100;
// A command line larger than this is not passed on.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
// Twenty tries, each waiting up to a second plus a 50 ms pause, bound how long a later instance
// waits for the first.
constexpr int kConnectTries = 20;
constexpr int kWaitMs = 1000;

std::string Fnv1aHex(const std::string& s)
{
    // Each byte is xor-ed in and then multiplied, with 64-bit wraparound; the result prints as
    // exactly 16 hex digits, which with the NUL fills the 17-byte buffer.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : s)
    {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char sz[17];
    std::snprintf(sz, sizeof sz, "%016llx", static_cast<unsigned long long>(h));
    return sz;
}

QByteArray Encode(const QStringList& args)
{
    // Arguments cannot hold a NUL, so it separates them.
    QByteArray bytes;
    for (const QString& arg : args)
    {
        bytes += arg.toUtf8();
        bytes += '\0';
    }
    return bytes;
}

QStringList Decode(const QByteArray& bytes)
{
    QStringList args;
    qsizetype nStart = 0;
    while (nStart < bytes.size())
    {
        // A trailing NUL adds no empty argument: "a\0b\0" decodes to [a, b], and a last piece
        // without a NUL is still kept.
        qsizetype nEnd = bytes.indexOf('\0', nStart);
        if (nEnd < 0)
            nEnd = bytes.size();
        args.push_back(QString::fromUtf8(bytes.mid(nStart, nEnd - nStart)));
        nStart = nEnd + 1;
    }
    return args;
}
} // namespace

std::string CSingleInstance::InstanceName(const std::string& strExeDir,
                                          const std::string& strExePath)
{
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // the file name.
    std::string strFile = strExePath.substr(strExePath.find_last_of("/\\") + 1);
    const std::size_t nDot = strFile.find_last_of('.');
    // nDot > 0 keeps a name that only starts with a dot whole; "tavi.bin" becomes "tavi".
    if (nDot != std::string::npos && nDot > 0)
        strFile.erase(nDot);
    std::string strName = strExeDir + strFile;
    for (char& c : strName)
        if (!IsAsciiLetter(c))
            c = '_';
    return strName;
}

CSingleInstance::CSingleInstance(const std::string& strName, const std::string& strDir)
{
    m_strLockPath = strDir + strName + ".lock";
    m_strSocketPath = strDir + strName + ".sock";
    if (m_strSocketPath.size() <= kMaxSocketPath)
        return;
    // Too long for a socket: a hashed name, in the user's runtime folder when there is one.
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    std::string strSocketDir = pszRuntime && *pszRuntime == '/' ? pszRuntime : "/tmp";
    // The hashed name adds 27 bytes ("/tavi-", 16 hex digits, ".sock"), so a folder of at most 70
    // bytes keeps the path within 100.
    if (strSocketDir.size() > kMaxSocketPath - 30)
        strSocketDir = "/tmp";
    m_strSocketPath = strSocketDir + "/tavi-" + Fnv1aHex(strDir + strName) + ".sock";
}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
    if (m_fdLock >= 0)
        ::close(m_fdLock);
}

bool CSingleInstance::Acquire(const QStringList& args)
{
    m_fdLock = ::open(m_strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fdLock < 0)
    {
        // Without a lock file nothing can be shared; run rather than refuse to start.
        std::fprintf(stderr, "tavi: cannot create %s; not checking for a running instance\n",
                     m_strLockPath.c_str());
        return true;
    }
    // LOCK_NB fails at once when another process holds the lock. The kernel drops a lock when its
    // holder exits, so a crashed instance does not block the next start.
    if (::flock(m_fdLock, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(m_fdLock);
        m_fdLock = -1;
        SendToFirst(args);
        return false;
    }
    // The lock is ours, so a socket file left there belongs to an instance that is gone.
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(QString::fromStdString(m_strSocketPath));
    if (!m_pServer->listen(QString::fromStdString(m_strSocketPath)))
        std::fprintf(stderr, "tavi: cannot listen on %s: %s\n", m_strSocketPath.c_str(),
                     m_pServer->errorString().toLocal8Bit().constData());
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    return true;
}

bool CSingleInstance::SendToFirst(const QStringList& args)
{
    QByteArray bytes = Encode(args);
    // An oversized command line is sent as nothing: the first instance still gets a request, but
    // with no arguments.
    if (bytes.size() > kMaxMessageBytes)
        bytes.clear();
    // The first instance may hold the lock a moment before it listens.
    for (int nTry = 0; nTry < kConnectTries; ++nTry)
    {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(m_strSocketPath));
        if (socket.waitForConnected(kWaitMs))
        {
            socket.write(bytes);
            const bool bSent = bytes.isEmpty() || socket.waitForBytesWritten(kWaitMs);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(kWaitMs);
            return bSent;
        }
        QThread::msleep(50);
    }
    return false;
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection())
    {
        // Creating the entry here means a peer that disconnects without sending anything still
        // counts as a request.
        m_mapBuffers[pSocket];
        connect(pSocket, &QLocalSocket::readyRead, this,
                [this, pSocket]()
                {
                    QByteArray& buffer = m_mapBuffers[pSocket];
                    buffer += pSocket->readAll();
                    // A peer that sends more than a command line is cut off unheard.
                    if (buffer.size() > kMaxMessageBytes)
                    {
                        // With the entry erased first, the disconnected handler finds nothing and
                        // emits no request.
                        m_mapBuffers.erase(pSocket);
                        pSocket->abort();
                    }
                });
        connect(pSocket, &QLocalSocket::disconnected, this,
                [this, pSocket]()
                {
                    pSocket->deleteLater();
                    const auto it = m_mapBuffers.find(pSocket);
                    if (it == m_mapBuffers.end())
                        return;
                    // Takes any bytes still unread when the peer disconnected.
                    QByteArray bytes = std::move(it->second) + pSocket->readAll();
                    m_mapBuffers.erase(it);
                    if (bytes.size() <= kMaxMessageBytes)
                        emit activationRequested(Decode(bytes));
                });
    }
}
