// The channel service: the server list, the remote configuration and its reload.
#include <climits>

#include "ads/ADManagerWrapper.h"
#include "app/SceneFlow.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"

namespace elog = engine::log;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

// Channel replies come outside the queue: one that cannot be read is logged and dropped.
template <class Read>
bool ReadChannelReply(const std::string& body, const char* what, Read read) {
    // Parsing and the caller's reader both run inside the try, so a reader that stops halfway also
    // counts as a dropped reply. Only ReplyError is caught; anything else passes on. Callers must
    // check the result before they use what the reader filled.
    try {
        read(ReplyReader::Parse(body, what));
        return true;
    } catch (const WebClient::ReplyError& e) {
        elog::Warning(e.what());
        return false;
    }
}

// Reads into a local list first, so an unreadable reply leaves the merged values as they were.
// After a true result _channel_data is never null, which the callers rely on when they dereference
// it.
bool MergeConfigs(const std::string& body) {
    std::vector<ChannelConfig> configs;
    if (!ReadChannelReply(body, "channel config",
                          [&](const ReplyReader& reply) { configs = ChannelData::ReadConfigs(reply); }))
        return false;
    auto& global = GlobalData::Instance();
    if (!global._channel_data) global._channel_data = std::make_shared<ChannelData>();
    // A merge, not a replacement: a name the reply leaves out keeps its earlier value, and a name
    // sent twice takes the later one.
    for (auto& c : configs) global._channel_data->_channel_configs[c.name] = c.value;
    return true;
}

// The in-game notice key of a language; empty for none.
std::string NoticeKey(ELanguage language) {
    // The order must follow ELanguage counted from 1: value 1 gives "ingame_notice_ko" and 13
    // gives "ingame_notice_pt", while 0 and 14 give an empty key.
    static const char* const kCodes[] = {"ko", "en", "jp", "de", "chs", "cht", "vn",
                                         "th", "ru", "it", "fr", "es",  "pt"};
    const auto n = static_cast<int32_t>(language);
    if (n < 1 || n > 13) return {};
    return std::string("ingame_notice_") + kCodes[n - 1];
}

// Reads the text as Korean time, nine hours ahead of UTC, so noon there becomes the stamp of 03:00
// UTC. A missing or malformed text gives nothing, and the caller then shows no notice.
std::optional<int64_t> KstStamp(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto when = engine::time::Parse(*text, "yyyy-MM-dd HH:mm:ss");
    if (!when) return std::nullopt;
    return engine::time::FromKst(*when);
}

}  // namespace

void WebClient::StartCMSService(std::string method, Form form,
                                std::function<void(const std::string& body)> callback) {
    // Leading slashes are dropped so that "/config" and "config" lead to the same address with a
    // single slash.
    std::string_view path = method;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    SendChannelRequest(_channel_url + "/" + std::string(path), std::move(form), std::move(callback));
}

// Posts the form, or sends a request without one if it is empty. An HTTP failure does not reach
// the callback: it opens a retry box whose button sends the same request again.
void WebClient::SendChannelRequest(std::string url, Form form,
                                   std::function<void(const std::string& body)> callback) {
    HttpRequest r;
    // The address and the form are copied into the request, since the handler needs them again for
    // a retry.
    r.url = url;
    r.useCache = false;
    if (!form.empty()) {
        r.method = engine::net::HttpMethod::Post;
        r.form = form;
    }
    SendHttp(std::move(r), [this, url, form, callback](const HttpResponse& res) {
        // While the game quits, neither the callback nor the retry box may run.
        if (_quitting) return;
        if (res.IsSuccess()) {
            // Set before the callback, because callers that find the body unreadable show this
            // status in their own retry box.
            _channelReplyStatus = res.status;
            if (callback) {
                callback(res.body);
            } else {
                elog::Warning("callback is null");
            }
            return;
        }
        // The code in the box is the HTTP status, such as 503, or "4" when no response came at
        // all.
        const std::string code = res.hasResponse ? std::to_string(res.status) : "4";
        ShowChannelRetryBox(code, [this, url, form, callback] { SendChannelRequest(url, form, callback); });
    });
}

void WebClient::ShowChannelRetryBox(const std::string& code, std::function<void()> retry) {
    ShowRetryBox(RetryBox::Channel, TableManager::GetString(kTextChannelFailed) + "\nCODE : " + code,
                 TableManager::GetString(kTextChannelRetry), std::move(retry));
}

WebClient::Form WebClient::ChannelForm() const {
    return {{"device_id", engine::Device::UniqueId()},
            {"version", std::to_string(GameData::GetGameVersion())},
            {"os", "aos"}};
}

// First step of the channel start: the server list, then LoadChannelConfig, then the reload
// routine. The stored list is replaced only after the reply was read and passed the loopback
// check.
void WebClient::GetChannelData() {
    StartCMSService("/servers", ChannelForm(), [this](const std::string& body) {
        // Stays empty unless the reader succeeds, so it may be dereferenced only after read was
        // found true, as the order of the conditions below ensures.
        std::optional<ChannelData> channel;
        const bool read = ReadChannelReply(body, "channel servers", [&](const ReplyReader& reply) {
            channel = ChannelData::Read(reply.Object("data"));
        });
        // A channel service on this machine names servers on this machine only: one that
        // sent the game elsewhere would hand the session to whoever answers there.
        const bool strayed =
            read && engine::net::IsLoopbackUrl(_channel_url) && !channel->NamesOnlyLoopback();
        if (!read || strayed) {
            // Without a server list the title has nothing to wait for: the failing
            // reply's box, whose button asks again.
            elog::Error(strayed ? "channel servers: a local channel service names a server elsewhere"
                                : "channel servers: the reply cannot be read");
            ShowChannelRetryBox(std::to_string(_channelReplyStatus), [this] { GetChannelData(); });
            return;
        }
        auto& global = GlobalData::Instance();
        // Configuration already merged (an earlier load) stays with the new list.
        if (global._channel_data) channel->_channel_configs = global._channel_data->_channel_configs;
        // A new object instead of an overwrite, so whoever still holds the old shared pointer
        // keeps a consistent list.
        global._channel_data = std::make_shared<ChannelData>(std::move(*channel));
        LoadChannelConfig();
    });
}

// Merges the configuration, passes it to the ads and starts the reload routine. An unreadable
// reply stops before all of this and offers to ask again.
void WebClient::LoadChannelConfig() {
    StartCMSService("/config", ChannelForm(), [this](const std::string& configBody) {
        if (!MergeConfigs(configBody)) {
            elog::Error("channel config: the reply cannot be read");
            ShowChannelRetryBox(std::to_string(_channelReplyStatus), [this] { LoadChannelConfig(); });
            return;
        }
        ADManagerWrapper::SetUpChannelConfig(GlobalData::Instance()._channel_data->_channel_configs);
        _channel_config_loaded = true;
        // A repeated load must not start a second loop beside the running one.
        if (!_reloadRoutine.IsRunning())
            _reloadRoutine = StartRoutine(COLoadChannelData(), {.name = "COLoadChannelData"});
    });
}

// Asks for the configuration again after each wait, without end. It waits first because
// LoadChannelConfig has just merged a fresh copy. The tester state and the form are taken once, so
// later changes to them do not reach the running loop.
engine::Routine WebClient::COLoadChannelData() {
    const auto& channel = GlobalData::Instance()._channel_data;
    _reloadTester = channel && channel->IsTester_InChannel();
    const Form form = ChannelForm();
    while (true) {
        co_await engine::WaitForSecondsRealtime(kChannelReloadSeconds);
        StartCMSService("/config", form, [this](const std::string& body) { OnChannelConfigReload(body); });
    }
}

// Acts on a reloaded configuration in order: maintenance, minimum version, notice, ads. Each early
// return skips all that follows, the ad setup included. Testers pass over the first two checks and
// so stay in the game.
void WebClient::OnChannelConfigReload(const std::string& body) {
    if (!MergeConfigs(body)) return;
    auto& global = GlobalData::Instance();
    const ChannelData& channel = *global._channel_data;
    if (!_reloadTester) {
        auto maintenance = channel.GetConfigValue("maintenance");
        if (!maintenance) return;
        if (*maintenance == "true") {  // exact, unlike IsUse
            SceneFlow::ReturnToTitle(EReturnToTitle::Maintenance);
            return;
        }
        auto versionText = channel.GetConfigValue("version_aos");
        if (!versionText) return;
        int32_t minimum = INT32_MAX;  // unreadable: every client is too old
        // Set again in case the failed parse wrote to it. With "120" a client of version 119 goes
        // back to the title and one of 120 stays.
        if (!engine::text::TryParse(*versionText, minimum)) minimum = INT32_MAX;
        if (GameData::GetGameVersion() < minimum) {
            SceneFlow::ReturnToTitle(EReturnToTitle::VersionTooOld);
            return;
        }
    }
    const auto from = KstStamp(channel.GetConfigValue("ingame_notice_from"));
    const auto to = KstStamp(channel.GetConfigValue("ingame_notice_to"));
    // Both times must be readable. The ends are excluded here, unlike in GetConfig: with 100 to
    // 200 the notice shows from 101 to 199.
    if (from && to) {
        const int64_t now = engine::time::NowUnix();
        if (now > *from && now < *to) {
            const std::string key = NoticeKey(TableManager::pLanguageType());
            // A language without a key shows an empty notice, while a key without a configured
            // value leaves the notice alone.
            auto text = key.empty() ? std::optional<std::string>(std::string()) : channel.GetConfigValue(key);
            if (text) RoadUI::ShowNotice(*text);
        }
    }
    ADManagerWrapper::SetUpChannelConfig(channel._channel_configs);
}

// Points the API at the first open server with this id. Without a list, or if the server is closed
// or unknown, it returns false and the address stays as it was.
bool WebClient::SelectServer(int32_t serverID) {
    const auto& channel = GlobalData::Instance()._channel_data;
    if (!channel) return false;
    for (const auto& s : channel->api_servers) {
        if (s.is_open == 1 && s.server_id == serverID) {
            SetApiUrl(s.ipaddress + ":" + std::to_string(s.port));
            return true;
        }
    }
    return false;
}
