// SPDX-License-Identifier: MIT
// The real URL loader: HTTP GET through Qt Network, completed on the main thread.
#pragma once

#include <memory>

#include "seams/url_loader.h"

class QNetworkAccessManager;

namespace mavelorn::qt {

class QtUrlLoader : public UrlLoader {
public:
    // Create and use on the main thread, after the QApplication.
    QtUrlLoader();
    // Requests still in flight are aborted; their completions never run.
    ~QtUrlLoader() override;
    QtUrlLoader(const QtUrlLoader&) = delete;
    QtUrlLoader& operator=(const QtUrlLoader&) = delete;

    // Never uses cached data; the time-out counts from the last progress of the transfer.
    // An HTTP reply gives its status and body whatever the status; a failed transfer gives the
    // error text (and the status too when a response had begun).
    void get(const std::string& url, double timeoutSeconds,
             std::function<void(const UrlResponse&)> completion) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace mavelorn::qt
