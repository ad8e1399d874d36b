#pragma once
// The panel templates of the framework, and a minimal one for every other panel type
// so that each template path resolves. A screen built later registers its own
// template under its path, before or after these: a path already registered is kept.
namespace ui_templates {

// Idempotent; the manager calls it when it starts.
void RegisterPanelTemplates();

}  // namespace ui_templates
