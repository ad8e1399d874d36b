/*
 * Passes this component to the shared shader helper when it starts.
 */
#include "ui/UIFastShader.h"

#include "core/ScriptExtensions.h"

void UIFastShader::Start() {
    ScriptExtensions::SetShader_UIFastDefault(this);
}
