#pragma once
// The maze state the account keeps: tickets, their refill timer and the maze shop's timer.
#include <cstdint>

class MazeData {
public:
    // One maze with its progress.
    class ItemInfo {
    public:
        virtual ~ItemInfo() = default;
    };

    static constexpr int32_t kDefaultTicketMax = 5;
    static constexpr double kDefaultRefillSeconds = 3600.0;

    void Init() {
        _ticket = kDefaultTicketMax;
        _ticketMax = kDefaultTicketMax;
        _ticketRefillTime = kDefaultRefillSeconds;
        _shopRemainTime = 0;
    }
    void Tick_Slow(double dt) {
        if (_ticket < _ticketMax) {
            _ticketRefillTime -= dt;
            while (_ticketRefillTime <= 0 && _ticket < _ticketMax && kDefaultRefillSeconds > 0) {
                ++_ticket;
                _ticketRefillTime += kDefaultRefillSeconds;
            }
        }
        _shopRemainTime = _shopRemainTime - dt < 0 ? 0 : _shopRemainTime - dt;
    }
    void OnPassedTime(int32_t seconds) {
        _shopRemainTime -= seconds;
        if (_shopRemainTime < 0) _shopRemainTime = 0;
    }
    int32_t pTicket() const { return _ticket; }
    void pTicket(int32_t ticket) { _ticket = ticket; }

    int32_t _ticketMax = kDefaultTicketMax;
    double _ticketRefillTime = kDefaultRefillSeconds;
    double _shopRemainTime = 0;

private:
    int32_t _ticket = kDefaultTicketMax;
};
