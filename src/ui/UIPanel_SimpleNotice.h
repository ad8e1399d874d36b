#pragma once
// A notice strip shown for 10 s, then faded out; a second notice restarts the count.
#include <string>

#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_SimpleNotice : public UIPanel_Base {
public:
    static constexpr double kShowSeconds = 10.0;

    // Only refreshes the size and resets the position; false.
    bool Show() override;
    void Show(const std::string& msg);

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;

private:
    engine::Routine Run();
    engine::RoutineHandle _routine;
};
