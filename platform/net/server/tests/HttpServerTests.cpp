#include "platform/net/tests/ServerThread.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using net::testing::ServerThread;

// Sends the bytes on a fresh connection and reads until the server closes it (or 5 s pass).
std::string exchange(std::uint16_t port, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

TEST(HttpServer, AnswersRequestsInOrderAndRefusesWhatItCannotRead) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        const net::HttpRequest& request = exchange->request();
        exchange->respond({200, {}, request.method + " " + request.url + " " + request.body});
    });
    const std::string bigHeader(70 * 1024, 'x');
    const struct {
        const char* name;
        std::string request;
        std::string reply;
    } cases[] = {
        {"one request", "POST /Client HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc",
         "HTTP/1.1 200 OK\r\nContent-Length: 16\r\nConnection: close\r\n\r\nPOST /Client abc"},
        {"pipelined", "GET /a HTTP/1.1\r\nHost: h\r\n\r\nGET /b HTTP/1.1\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nGET /a HTTP/1.1 200 OK\r\nContent-Length: "
         "7\r\nConnection: "
         "close\r\n\r\nGET /b "},
        {"malformed", "garbage\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"bad header", "GET / HTTP/1.1\r\nno colon\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"bad length", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n",
         "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"no length", "POST / HTTP/1.1\r\n\r\n",
         "HTTP/1.1 411 Length Required\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"too large", "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
         "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
        {"huge head", "GET / HTTP/1.1\r\nX: " + bigHeader + "\r\n\r\n",
         "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(exchange(server.port(), item.request), item.reply) << item.name;
}

TEST(HttpServer, AnExchangeCanCloseWithoutReplyOrWriteRawBytes) {
    ServerThread server([](std::shared_ptr<net::HttpExchange> exchange) {
        if (exchange->request().url == "/close")
            exchange->close();
        else
            exchange->respondRaw("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
        EXPECT_FALSE(exchange->isOpen());
    });
    EXPECT_EQ(exchange(server.port(), "GET /close HTTP/1.1\r\n\r\n"), "");
    EXPECT_EQ(exchange(server.port(), "GET /raw HTTP/1.1\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut");
}

} // namespace
