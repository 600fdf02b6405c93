// SPDX-License-Identifier: MIT
// Reads one request per connection and answers it with the canned reply, then closes.
#include "support/loopback_http_server.h"

#include <QHostAddress>
#include <stdexcept>

namespace mavelorn::test {

namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                pending_.erase(socket);
                ++closed_;
                socket->deleteLater();
            });
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    for (QTcpSocket* s : findChildren<QTcpSocket*>()) s->disconnect(this);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void LoopbackHttpServer::reply(int status, std::string body, std::string contentType, std::string extraHeaders) {
    status_ = status;
    body_ = std::move(body);
    contentType_ = std::move(contentType);
    extraHeaders_ = std::move(extraHeaders);
}

void LoopbackHttpServer::serve(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    const auto end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    requests_.push_back(buffer.left(end).toStdString());
    pending_.erase(socket);
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (silent_) return;  // held open until the client gives up or the server goes
    std::string head = "HTTP/1.1 " + std::to_string(status_) + " " + reason(status_) + "\r\n";
    head += "Content-Type: " + contentType_ + "\r\n";
    head += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
    head += extraHeaders_;
    head += "Connection: close\r\n\r\n";
    socket->write(QByteArray::fromStdString(head + body_));
    socket->disconnectFromHost();
}

quint16 LoopbackHttpServer::closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("cannot listen on 127.0.0.1");
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace mavelorn::test
