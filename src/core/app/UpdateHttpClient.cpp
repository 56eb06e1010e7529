#include "core/app/UpdateHttpClient.h"

#include <QNetworkRequest>

namespace talvero {

namespace {
const QByteArray kUserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");
const QByteArray kAccept =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QByteArray kCredentials = QByteArrayLiteral("dorpin:bramox");
} // namespace

UpdateHttpClient::UpdateHttpClient(const QSslConfiguration& tls, QObject* parent)
    : QNetworkAccessManager(parent), mTls(tls)
{
    setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    setTransferTimeout(kStallTimeoutMs);
}

QNetworkReply* UpdateHttpClient::createRequest(Operation op, const QNetworkRequest& request,
                                               QIODevice* outgoingData)
{
    QNetworkRequest r(request);
    r.setSslConfiguration(mTls);
    r.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    r.setRawHeader("Accept", kAccept);
    // Sent with the first request, not only after a challenge.
    r.setRawHeader("Authorization", "Basic " + kCredentials.toBase64());
    // The body as the server stores it, so that its length can be checked
    // against the length the server announced.
    r.setRawHeader("Accept-Encoding", "identity");
    return QNetworkAccessManager::createRequest(op, r, outgoingData);
}

} // namespace talvero
