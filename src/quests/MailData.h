#pragma once
// The mailbox: the server's mails as the last "/get_mail" listed them, and the timer of
// the automatic reload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/Table_Enums.h"

class ReplyReader;

class MailData {
public:
    // One reward. For Ability_Item the count is an ability key, for Skin_Item a skin key,
    // for the time tickets (40 to 44) seconds.
    struct MailItem {
        Table_Enums::EItemType _itemType{};
        int32_t _itemCount = 0;
        bool operator==(const MailItem&) const = default;
    };
    struct MailInfo {
        int64_t _id = 0;
        std::string _title;
        std::string _msg;
        float _remainTime = 0;  // as received; the window counts down its own copy
        std::vector<MailItem> _items;
    };
    static constexpr size_t kMaxItems = 5;
    static constexpr double _requestMaxTime = 600.0;

    void Init();
    // The "mails" array of a "/get_mail" reply; a malformed entry refuses the whole list.
    void Init(const ReplyReader& jsonMails);
    // Shared, so a take keeps the mail it sent while a reload replaces the list.
    const std::vector<std::shared_ptr<MailInfo>>& pMails() const { return _mails; }
    std::shared_ptr<MailInfo> GetMail(int64_t id) const;
    void RemoveMail(int64_t id);
    void ClearMails() { _mails.clear(); }
    // At 0 or less the mailbox is asked for again.
    void Tick_Slow(double unscaleDeltaTime);
    double pRequestRemainTime() const { return _requestRemainTime; }

private:
    std::vector<std::shared_ptr<MailInfo>> _mails;
    double _requestRemainTime = _requestMaxTime;
};
