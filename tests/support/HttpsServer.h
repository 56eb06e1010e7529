// A small HTTPS server on loopback for the tests of the update downloads. It
// makes a certificate authority and a server certificate for 127.0.0.1 with
// the openssl command, serves a table of paths, and logs the requests it got.
// Clients trust it only when they are given its authority.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QUrl>
#include <memory>

class QSslServer;
class QSslSocket;

class HttpsServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray location; // a redirect's target
        // Closes the connection after this many bytes of the body, with the
        // full length announced; -1 sends it all.
        qint64 cutAfter = -1;
        // Sends the body in chunks, the full length still announced; with
        // cutAfter the chunks end properly after that many bytes, so that
        // the transfer itself shows no fault.
        bool chunked = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray authorization;
        QByteArray userAgent;
        QByteArray accept;
    };

    HttpsServer();
    ~HttpsServer() override;

    // Listens on a free loopback port; false with the reason.
    [[nodiscard]] bool start(QString* error);

    // "https://127.0.0.1:<port>"
    QString origin() const;
    QUrl url(const QString& path) const;

    // The trust settings of a client that accepts this server (the
    // platform's defaults plus the test authority).
    QSslConfiguration trustingConfiguration() const;

    void serve(const QString& path, const QByteArray& body);
    void respond(const QString& path, const Response& response);
    void redirect(const QString& path, const QString& target, int status = 302);
    // From now on a request without these credentials gets 401.
    void requireBasicAuth(const QByteArray& user, const QByteArray& password);

    // How many GET (or HEAD) requests for the path arrived.
    int count(const char* method, const QString& path) const;

    QList<Request> requests;

private:
    void OnConnection();
    void OnReadable(QSslSocket* socket);
    void Answer(QSslSocket* socket, const Request& request);

    std::unique_ptr<QSslServer> mServer;
    QHash<QString, Response> mRoutes;
    QHash<QSslSocket*, QByteArray> mBuffers;
    QByteArray mAuthorization;
};

// The test authority and the server's certificate and key, made once per test
// program (openssl req and x509 in a temporary folder).
struct TestCertificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;
    QString error; // why they could not be made; empty when they were
};
const TestCertificates& testCertificates();
