// The HTTP client of the update downloads: every request carries the update
// server's basic authentication, user agent and accept header; certificates
// are verified against the given trust settings; redirects are followed, but
// never from HTTPS to plain HTTP; a transfer that stalls ends with an error.
#pragma once

#include <QNetworkAccessManager>
#include <QSslConfiguration>

namespace talvero {

class UpdateHttpClient : public QNetworkAccessManager {
    Q_OBJECT
public:
    static constexpr int kStallTimeoutMs = 30000;

    explicit UpdateHttpClient(const QSslConfiguration& tls = QSslConfiguration::defaultConfiguration(),
                              QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    QSslConfiguration mTls;
};

} // namespace talvero
