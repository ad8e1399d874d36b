#pragma once
// The title scene's logo videos: the store logo, then the publisher logo, each
// skippable by a tap. The logo object (template "Logo/Logo") carries this
// component and the two video players, on its children "Google" and "Studio".
#include <functional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class VideoPlayer;
}

class LogoManager : public engine::Component {
public:
    static constexpr const char* kPath = "Logo/Logo";
    static constexpr const char* kGoogleFile = "GooglePlay_Logo.mp4";
    static constexpr const char* kStudioFile = "STUDIO_Logo.mp4";
    // Real seconds a video may take to start before it is given up on.
    static constexpr double kStartTimeout = 3.0;

    // The address of a file packaged with the application.
    static std::string AssetAddress(std::string_view fileName);
    // The logo object's template at kPath; registered when this file is linked in,
    // again (replacing nothing) by this call.
    static void RegisterTemplate();

    // The action to call once when the next video is over; replaces a pending one.
    void SetFinish(std::function<void()> onFinish);
    void PlayGoogle();
    void PlayStudio();
    // Plays `vp` (skipped when its file cannot be read) until it ends or the screen
    // is touched; hides `vpBefore` once `vp` runs. Then the finish action.
    engine::Routine CoUpdate(engine::Ref<engine::VideoPlayer> vp, engine::Ref<engine::VideoPlayer> vpBefore);

    // The title sequence's logo step: both videos in turn, then the logo object is
    // deactivated. Ends early when the logo object is destroyed.
    static engine::Routine CoShowLogos(LogoManager& logo);

    engine::VideoPlayer* pVpGoogle() const { return _vpGoogle.Get(); }
    engine::VideoPlayer* pVpStudio() const { return _vpStudio.Get(); }

protected:
    void Awake() override;

private:
    void Finish();

    engine::Ref<engine::VideoPlayer> _vpGoogle;
    engine::Ref<engine::VideoPlayer> _vpStudio;
    std::function<void()> _onFinish;
    // The video routine last started; not running once that video is over.
    engine::RoutineHandle _playing;
};
