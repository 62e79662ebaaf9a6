/*
 * Shows and hides one scene object through static calls, which act on the guide that woke last.
 */
#include "Scripts/Guide.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Guide)

using namespace engine;

Ref<Guide> Guide::_instance;

void Guide::VisitOwnFields(FieldVisitor& v) {
    Field(v, "_guideGO", _guideGO);
}

void Guide::Awake() { _instance = Ref<Guide>(this); }

void Guide::OnDestroy() {
    // A guide destroyed after another one has awoken must not clear the newer instance.
    if (_instance.get() == this) _instance.Reset();
}

void Guide::Show() {
    Guide* g = _instance.get();
    if (g != nullptr && g->_guideGO) g->_guideGO->SetActive(true);
}

void Guide::Hide() {
    Guide* g = _instance.get();
    if (g != nullptr && g->_guideGO) g->_guideGO->SetActive(false);
}
