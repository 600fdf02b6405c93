// SPDX-License-Identifier: MIT
// QNetworkAccessManager behind the URL loader seam.
#include "backends/qt/qt_url_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <cmath>
#include <limits>

namespace mavelorn::qt {

namespace {

// The user's proxy settings (http_proxy, https_proxy, no_proxy) for this loader only.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

// Errors that Qt raises for an HTTP status (4xx, 5xx) rather than for a failed transfer.
bool isStatusError(QNetworkReply::NetworkError e) {
    const int code = static_cast<int>(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

int timeoutMilliseconds(double seconds) {
    if (!(seconds > 0)) return 1;  // also NaN: fail fast rather than wait forever
    const double ms = std::ceil(seconds * 1000);
    if (ms >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

}  // namespace

QtUrlLoader::QtUrlLoader() : manager_(std::make_unique<QNetworkAccessManager>()) {
    manager_->setProxyFactory(new SystemProxies);  // the manager owns it
}

QtUrlLoader::~QtUrlLoader() {
    // Replies are children of the manager: stop them from reporting while it is torn down.
    for (QNetworkReply* reply : manager_->findChildren<QNetworkReply*>()) {
        reply->disconnect();
        reply->abort();
    }
}

void QtUrlLoader::get(const std::string& url, double timeoutSeconds,
                      std::function<void(const UrlResponse&)> completion) {
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMilliseconds(timeoutSeconds));

    QNetworkReply* reply = manager_->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
        UrlResponse response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) response.httpStatus = status.toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (error != QNetworkReply::NoError && !(response.httpStatus && isStatusError(error)))
            response.error = reply->errorString().toStdString();
        if (response.httpStatus || error == QNetworkReply::NoError) {
            const QByteArray body = reply->readAll();
            response.data = body.toStdString();
        }
        reply->deleteLater();
        completion(response);
    });
}

}  // namespace mavelorn::qt
