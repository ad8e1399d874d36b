#include "app/LogoManager.h"

#include <memory>

#include "app/BootClock.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/media/VideoAddress.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace {

void BuildLogo(engine::SceneObject& root) {
    for (const char* name : {"Google", "Studio"})
        engine::SceneObject::Create(name, &root)->AddComponent<engine::VideoPlayer>();
    root.AddComponent<LogoManager>();
}

const bool kRegistered = (LogoManager::RegisterTemplate(), true);

}  // namespace

std::string LogoManager::AssetAddress(std::string_view fileName) {
    return "jar:file://" + engine::Application::DataPath() + "!/assets/" + std::string(fileName);
}

void LogoManager::RegisterTemplate() {
    (void)kRegistered;
    if (!engine::resources::HasTemplate(kPath)) engine::resources::RegisterTemplate(kPath, BuildLogo);
}

void LogoManager::Awake() {
    auto* root = gameObject();
    auto player = [root](const char* name) -> engine::VideoPlayer* {
        auto* o = root->Find(name);
        return o ? o->GetComponent<engine::VideoPlayer>() : nullptr;
    };
    _vpGoogle = player("Google");
    _vpStudio = player("Studio");
    if (!_vpGoogle || !_vpStudio) engine::log::Error("LogoManager: the logo object lacks a video player");
    if (auto* vp = _vpGoogle.Get()) {
        vp->gameObject()->SetActive(false);
        vp->SetUrl(AssetAddress(kGoogleFile));
    }
    if (auto* vp = _vpStudio.Get()) {
        vp->gameObject()->SetActive(false);
        vp->SetUrl(AssetAddress(kStudioFile));
    }
}

void LogoManager::SetFinish(std::function<void()> onFinish) {
    _onFinish = std::move(onFinish);
}

void LogoManager::PlayGoogle() {
    _playing = StartRoutine(CoUpdate(_vpGoogle, nullptr));
}

void LogoManager::PlayStudio() {
    _playing = StartRoutine(CoUpdate(_vpStudio, _vpGoogle));
}

void LogoManager::Finish() {
    if (!_onFinish) return;
    auto onFinish = std::move(_onFinish);
    _onFinish = nullptr;
    onFinish();
}

engine::Routine LogoManager::CoUpdate(engine::Ref<engine::VideoPlayer> vp,
                                      engine::Ref<engine::VideoPlayer> vpBefore) {
    if (!vp) {
        Finish();
        co_return;
    }
    const engine::media::FileRequest file = engine::media::LoadFile(vp->url());
    while (!file.isDone()) co_await engine::NextFrame();
    if (!vp || !file.error().empty()) {
        // A logo that cannot be read is skipped without a message.
        Finish();
        co_return;
    }

    vp->gameObject()->SetActive(true);
    vp->Play();
    // The player reports playing only once the picture runs, so these two waits
    // end when it starts; a tap below can then cut the video short.
    while (vp && vp->isPlaying()) co_await engine::NextFrame();
    double timer = 0;
    while (vp && !vp->isPlaying()) {
        co_await engine::NextFrame();
        timer += engine::Time::unscaledDeltaTime();
        if (timer >= kStartTimeout) break;
    }
    co_await engine::NextFrame();

    // The previous logo stays on screen until this one runs.
    if (vpBefore) vpBefore->gameObject()->SetActive(false);
    while (vp && vp->isPlaying() && !engine::ui::EventSystem::PressedThisFrame())
        co_await engine::NextFrame();
    // The logo was shown for as long as it played: all of it, or up to the tap.
    if (vp) BootClock::AddTimedWait(vp->time());
    Finish();
}

engine::Routine LogoManager::CoShowLogos(LogoManager& logoManager) {
    engine::Ref<LogoManager> logo(&logoManager);
    for (int i = 0; i < 2; ++i) {
        auto done = std::make_shared<bool>(false);
        logo->SetFinish([done] { *done = true; });
        if (i == 0)
            logo->PlayGoogle();
        else
            logo->PlayStudio();
        while (!*done && logo) {
            // The video's routine says it is over after this one's turn in the frame:
            // waiting on it goes on in that frame rather than the next.
            if (const engine::RoutineHandle playing = logo->_playing; playing.IsRunning())
                co_await playing;
            else
                co_await engine::NextFrame();
        }
        if (!logo) co_return;
    }
    // The last picture of the publisher logo is no longer drawn.
    logo->gameObject()->SetActive(false);
}
