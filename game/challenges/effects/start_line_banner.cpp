#include "game/challenges/effects/start_line_banner.h"

#include "engine/data/registry.h"
#include "game/level/flow/start_finish_lines.h"

void StartLineBanner::OnEnable() {
    ListenWhileEnabled(StartDedect::OnStartLine.Connect(this, &StartLineBanner::StartDedect__OnStartLine));
}

void StartLineBanner::StartDedect__OnStartLine() {
    if (banner) banner->SetActive(true);
}

void StartLineBanner::Register(eng::Registry& registry) {
    registry.Register<StartLineBanner>("StartLineBanner")
        .Field("banner", &StartLineBanner::banner)
        .Op("StartDedect__OnStartLine", &StartLineBanner::StartDedect__OnStartLine);
}
