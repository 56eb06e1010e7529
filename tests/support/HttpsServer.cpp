/*
 * Runs the loopback HTTPS server used by the tests. The certificate authority, server certificate
 * and key are made once with the openssl command and shared by every server. start() listens with
 * them on a free port. OnConnection hooks each new TLS socket to OnReadable, which gathers bytes
 * until the header ends, parses the request line and three headers, and logs the request. Answer
 * then picks 401, the route's response or 404, writes the head and the body (whole, cut or
 * chunked), and closes the connection.
 */
#include "support/HttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

// Only the statuses the tests use have their phrase; any other status is sent with the generic
// word "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    default: return "Status";
    }
}

// Waits up to 10 s for openssl to start and 60 s for it to finish. Stdout and stderr are merged,
// so on a nonzero exit code or abnormal exit the error holds the arguments and everything openssl
// printed.
bool runOpenssl(const QString& folder, const QStringList& arguments, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("openssl cannot be started: ") + p.errorString();
        return false;
    }
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// Runs three steps in order, each using the files of the one before: a self-signed authority, then
// a server key with its request, then the authority signs that request with the extensions of
// server.ext. The first failing step returns with its error and null certificates. The files are
// read back before returning because the temporary folder is removed when dir goes out of scope.
TestCertificates makeCertificates()
{
    TestCertificates made;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        made.error = QStringLiteral("no temporary folder");
        return made;
    }
    const QString folder = dir.path();
    {
        QFile ext(dir.filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly)) {
            made.error = ext.errorString();
            return made;
        }
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    }
    // Each key is a P-256 EC key; -nodes leaves it unencrypted, so openssl never asks for a
    // passphrase.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    if (!runOpenssl(folder,
                    QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                      QStringLiteral("-out"), QStringLiteral("ca.crt"),
                                      QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                      QStringLiteral("/CN=Talvero Test Authority"), QStringLiteral("-addext"),
                                      QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                      QStringLiteral("-addext"),
                                      QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                    &made.error)
        || !runOpenssl(folder,
                       QStringList{QStringLiteral("req")} + ecKey
                           + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                         QStringLiteral("-out"), QStringLiteral("server.csr"),
                                         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                       &made.error)
        || !runOpenssl(folder,
                       {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                        QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                        QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                       &made.error))
        return made;

    const auto read = [&](const char* name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        // A file that cannot be opened yields an empty array and so a null certificate or key,
        // which the check below reports.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    made.authority = QSslCertificate(read("ca.crt"), QSsl::Pem);
    made.server = QSslCertificate(read("server.crt"), QSsl::Pem);
    made.key = QSslKey(read("server.key"), QSsl::Ec, QSsl::Pem);
    if (made.authority.isNull() || made.server.isNull() || made.key.isNull())
        made.error = QStringLiteral("the certificates made by openssl cannot be read");
    return made;
}

} // namespace

const TestCertificates& testCertificates()
{
    // A function-local static is built on the first call only, so every server and every trusting
    // client in the program share one authority.
    static const TestCertificates made = makeCertificates();
    return made;
}

HttpsServer::HttpsServer() = default;

// Cuts the signals from the remaining sockets to this object, so no readyRead or disconnected
// lambda reaches mBuffers while the server and its child sockets are destroyed.
HttpsServer::~HttpsServer()
{
    if (!mServer)
        return;
    mServer->close();
    for (QSslSocket* socket : mServer->findChildren<QSslSocket*>())
        socket->disconnect(this);
    mServer.reset();
}

// Fails early with the stored certificate error. The chain sends the server certificate and then
// the authority, and VerifyNone means clients are never asked for a certificate. The signal is
// connected before listen so that no pending connection is missed, and port 0 lets the system
// choose a free port, which origin() reads back.
bool HttpsServer::start(QString* error)
{
    const TestCertificates& certs = testCertificates();
    if (!certs.error.isEmpty()) {
        *error = certs.error;
        return false;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain({certs.server, certs.authority});
    tls.setPrivateKey(certs.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    mServer = std::make_unique<QSslServer>();
    mServer->setSslConfiguration(tls);
    connect(mServer.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpsServer::OnConnection);
    if (!mServer->listen(QHostAddress::LocalHost, 0)) {
        *error = mServer->errorString();
        return false;
    }
    return true;
}

QString HttpsServer::origin() const
{
    // Reports port 0 until start() has created the server.
    return QStringLiteral("https://127.0.0.1:%1").arg(mServer ? mServer->serverPort() : 0);
}

QUrl HttpsServer::url(const QString& path) const
{
    return QUrl(origin() + path);
}

QSslConfiguration HttpsServer::trustingConfiguration() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificate(testCertificates().authority);
    return tls;
}

void HttpsServer::serve(const QString& path, const QByteArray& body)
{
    // Replaces any earlier route for the path. A cutAfter of -1 sends the whole body.
    mRoutes[path] = Response{200, body, {}, -1};
}

void HttpsServer::respond(const QString& path, const Response& response)
{
    mRoutes[path] = response;
}

void HttpsServer::redirect(const QString& path, const QString& target, int status)
{
    // Leaves the body empty and sends the target as the Location header.
    mRoutes[path] = Response{status, {}, target.toUtf8(), -1};
}

void HttpsServer::requireBasicAuth(const QByteArray& user, const QByteArray& password)
{
    // The header must match byte for byte; e.g. user "u" and password "p" give "Basic dTpw".
    mAuthorization = "Basic " + (user + ':' + password).toBase64();
}

// The path is compared with the raw request target, so a query string must be part of path to be
// counted.
int HttpsServer::count(const char* method, const QString& path) const
{
    int n = 0;
    for (const Request& r : requests) {
        if (r.method == method && r.path == path.toUtf8())
            ++n;
    }
    return n;
}

void HttpsServer::OnConnection()
{
    // Drains every pending connection. A socket that is not TLS is dropped. The direct OnReadable
    // call handles bytes that arrived before readyRead was connected.
    while (QTcpSocket* next = mServer->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(next);
        if (!socket) {
            next->deleteLater();
            continue;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            mBuffers.remove(socket);
            socket->deleteLater();
        });
        OnReadable(socket);
    }
}

void HttpsServer::OnReadable(QSslSocket* socket)
{
    // A read may deliver only part of the head, so bytes build up per socket until the blank line
    // arrives. Any request body is ignored, and the buffer is cleared because Answer closes the
    // connection after one request.
    QByteArray& buffer = mBuffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Splitting on '\n' and trimming each line accepts both CRLF and bare LF; e.g. "GET /a
    // HTTP/1.1" gives method "GET" and path "/a".
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    Request request;
    // A missing part of the request line becomes an empty array through value().
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "authorization")
            request.authorization = value;
        else if (name == "user-agent")
            request.userAgent = value;
        else if (name == "accept")
            request.accept = value;
    }
    requests << request;
    Answer(socket, request);
}

void HttpsServer::Answer(QSslSocket* socket, const Request& request)
{
    Response response;
    // Credentials are checked before the route, so once auth is required even an unknown path gets
    // 401 rather than 404.
    if (!mAuthorization.isEmpty() && request.authorization != mAuthorization)
        response = Response{401, "unauthorized", {}, -1};
    else
        response = mRoutes.value(QString::fromUtf8(request.path), Response{404, "not found", {}, -1});

    // Content-Length always states the full body, even when the body is cut or chunked, and the
    // connection is always closed after one answer.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
                      + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    if (response.status == 401)
        head += "WWW-Authenticate: Basic realm=\"update\"\r\n";
    if (response.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "\r\n";
    socket->write(head);
    // A HEAD request gets the head only.
    if (request.method != "HEAD") {
        if (response.chunked) {
            // Chunks are 4096 bytes with the size in hex; e.g. a 10000-byte body cut at 5000 sends
            // 1000 (4096 bytes), then 388 (904 bytes), then the closing zero chunk.
            const QByteArray body =
                response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body;
            for (qsizetype at = 0; at < body.size(); at += 4096) {
                const QByteArray chunk = body.mid(at, 4096);
                socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            }
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // Sends only the first cutAfter bytes and closes, short of the announced length.
        if (response.cutAfter >= 0) {
            socket->write(response.body.left(response.cutAfter));
            socket->disconnectFromHost();
            return;
        }
        socket->write(response.body);
    }
    socket->disconnectFromHost();
}
