// SPDX-License-Identifier: MIT
// A tiny HTTP server on 127.0.0.1 for tests of real network code: canned replies or silence.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <string>
#include <vector>

namespace mavelorn::test {

class LoopbackHttpServer : public QObject {
public:
    // Listens on a free port of 127.0.0.1; answers 200 with an empty JSON object until told otherwise.
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const { return server_.serverPort(); }
    std::string url(const std::string& path = "/mavelorn/version.json") const;

    // Every later request gets this reply; extra header lines end in "\r\n".
    void reply(int status, std::string body, std::string contentType = "application/json",
               std::string extraHeaders = "");
    // Later requests are read and then left without any answer, the connection open.
    void neverAnswer() { silent_ = true; }

    // The request line and headers of each request received, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    // Connections that have ended, whichever side closed them.
    int closedConnections() const { return closed_; }

    // A loopback port where nothing listens (bound, then released).
    static quint16 closedPort();

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    int status_ = 200;
    std::string body_ = "{}";
    std::string contentType_ = "application/json";
    std::string extraHeaders_;
    bool silent_ = false;
    std::vector<std::string> requests_;
    std::map<QTcpSocket*, QByteArray> pending_;
    int closed_ = 0;  // bytes of requests not complete yet
};

}  // namespace mavelorn::test
