#pragma once
// The real transport on libcurl's multi interface. Everything runs inside Poll()
// on the calling thread: no thread of its own, no blocking call.
#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "engine/net/Http.h"

namespace engine::net {

class HttpClient final : public HttpTransport {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Poll() override;
    void PollLate() override { Poll(); }
    void AbortAll() override;
    bool IsIdle() const override;
    HttpStats Stats() const override;

    struct Transfer;  // one request in curl's hands

private:
    void CloseConnections() override;
    void StartQueued();
    bool Start(HttpRequestId id, Transfer& transfer);
    void Finish(Transfer& transfer, int curlCode);

    void* _multi = nullptr;  // CURLM*
    HttpRequestId _nextId = 1;
    std::deque<HttpRequestId> _queue;
    std::vector<HttpRequestId> _startFailed;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> _transfers;  // queued and active
    std::map<std::string, int> _activePerServer;
    std::chrono::steady_clock::time_point _lastActivity = std::chrono::steady_clock::now();

public:
    // Updated from curl's socket open and close callbacks.
    struct Sockets {
        int open = 0;
        std::uint64_t opened = 0;
    };

private:
    Sockets _sockets;
};

}  // namespace engine::net
